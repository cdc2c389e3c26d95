#pragma once

#include "market_db.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sv::server {

struct DemoOptions {
    int shares = 2500; // shares quoted on the last day, roughly
    std::uint64_t seed = 1;
    std::optional<CalendarDate> endDate; // default: the last market day before today
    int extraDays = 130;                 // market days before the client's 750-day window
};

// Returns the market days of a synthetic market, oldest first: weekday market days with
// holidays, random-walk prices as a pence market looks (a good third under 50p, quarter
// pennies below 10p), days without a price, new issues all through, leavers, names that
// come back after leaving, and a few corrections. The same options give the same days.
// Refused when the market would start before 2001 (an end date too early).
Result<std::vector<DayInput>> generateDemoMarket(const DemoOptions& options);

} // namespace sv::server
