#pragma once

#include "market_db.h"

namespace sv::server {

// Returns the client's store as of the market day with the given date, made by merging
// the recorded day blocks one day at a time into an empty store, exactly as a client that
// updated every day would. Refused when the date is not a market day of the database or a
// recorded block does not merge (a damaged database).
Result<PriceStore> replayToDate(MarketDb& db, PackedDate date);

} // namespace sv::server
