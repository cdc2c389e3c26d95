#pragma once

#include "market_db.h"

#include <string>

namespace sv::server {

// Adds market days to the database, keeping the client's view of the market (the store a
// client holds after the latest day) in step, so that each day's block is numbered exactly
// as the client's own merge will read it.
class MarketBuilder {
  public:
    // Starts from the database's latest day, or from an empty market; a failure when the
    // latest state is damaged.
    static Result<MarketBuilder> start(MarketDb& db);

    // Records one day after the latest, or tells why the day is refused (not after the
    // latest day, a correction of an unknown share, a name quoted twice, more shares than a
    // prices file can hold).
    // The caller holds the transaction and calls saveState() before committing.
    Result<void> addDay(const DayInput& input);

    void saveState() { db_.storeLatestState(latestDay_, state_); }

    const PriceStore& state() const { return state_; }
    int latestDay() const { return latestDay_; }

  private:
    explicit MarketBuilder(MarketDb& db) : db_(db) {}

    MarketDb& db_;
    PriceStore state_;
    int latestDay_ = -1;
};

} // namespace sv::server
