/*
 * Uses the _r calls, which fill the caller's own tm instead of one shared between threads.
 */
#include "civil_time.h"

namespace sv::platform {

std::tm utcTime(std::time_t moment) {
    std::tm parts{};
    gmtime_r(&moment, &parts);
    return parts;
}

std::tm localTime(std::time_t moment) {
    std::tm parts{};
    localtime_r(&moment, &parts);
    return parts;
}

} // namespace sv::platform
