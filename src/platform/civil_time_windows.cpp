#include "civil_time.h"

namespace sv::platform {

// The CRT's _s forms take their arguments the other way round from POSIX's _r forms.
std::tm utcTime(std::time_t moment) {
    std::tm parts{};
    gmtime_s(&parts, &moment);
    return parts;
}

std::tm localTime(std::time_t moment) {
    std::tm parts{};
    localtime_s(&parts, &moment);
    return parts;
}

} // namespace sv::platform
