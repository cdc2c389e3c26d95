#include "market_export.h"

#include "update/day_merge.h"

namespace sv::server {

Result<PriceStore> replayToDate(MarketDb& db, PackedDate date) {
    int last = -1;
    for (const MarketDay& day : db.days())
        if (day.date == date) last = day.index;
    if (last < 0)
        return Failure{isoText(unpackMarketDate(date)) + " is not a market day of this market"};

    PriceStore store;
    for (auto& [day, block] : db.blocks(0, last)) {
        // Each recorded day is a one-day answer to the client that updated the day before.
        const PriceAnswer answer{1, {{day.date, std::move(block)}}};
        const Result<MergedAnswer> merged = applyPriceAnswer(store, answer);
        if (!merged)
            return Failure{"The block of day " + std::to_string(day.index) +
                           " cannot be merged: " + merged.error()};
    }
    return store;
}

} // namespace sv::server
