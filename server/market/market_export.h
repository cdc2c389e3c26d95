#pragma once

#include "market_db.h"

#include <optional>

namespace sv::server {

// Returns the client's store as of the market day with the given date, made by merging
// the recorded day blocks one day at a time into an empty store, exactly as a client that
// updated every day would; nothing when the date is not a market day of the database.
std::optional<PriceStore> replayToDate(MarketDb& db, PackedDate date);

} // namespace sv::server
