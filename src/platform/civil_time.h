#pragma once

#include <ctime>

namespace sv::platform {

// The broken-down time of a moment in UTC, safe to call from any thread.
std::tm utcTime(std::time_t moment);
// The broken-down time of a moment in the user's time zone, safe to call from any thread.
std::tm localTime(std::time_t moment);

} // namespace sv::platform
