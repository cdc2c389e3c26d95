#pragma once

#include "market_db.h"

#include <string>

namespace sv::server {

// Removes the market's last day (its prices, corrections, listing changes and block) and
// puts the latest state back to the day before, as if the day had never been ingested.
// Refused when the market has fewer than two days: a market is never left empty. A dry run
// tells what would go and writes nothing. Returns the summary, or why the day stays.
Result<std::string> dropLastDay(MarketDb& db, bool dryRun);

} // namespace sv::server
