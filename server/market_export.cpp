/*
 * Rebuilds the store as it stood on a past market day by merging the recorded blocks, from day 0
 * up to that day, into an empty store.
 */
#include "market_export.h"

#include "update/day_merge.h"

namespace sv::server {

std::optional<PriceStore> replayToDate(MarketDb& db, PackedDate date) {
    int last = -1;
    for (const MarketDay& day : db.days())
        if (day.date == date) last = day.index;
    // Day indexes start at 0, so -1 can only mean that no day has this date.
    if (last < 0) return std::nullopt;

    PriceStore store;
    // Order matters: each block is merged into the state left by the day before.
    for (const auto& [day, block] : db.blocks(0, last)) {
        // Merged in place: the recorded blocks are the server's own, and a failure aborts.
        shiftForAnswer(store, PriceAnswer{1, {{day.date, {}}}});
        InflatedBlock inflated = inflateDayBlock(block);
        std::string error = inflated.content ? mergeDayBlock(store, *inflated.content, DayCount - 1)
                                             : inflated.error;
        if (!error.empty())
            throw DatabaseError("The block of day " + std::to_string(day.index) +
                                " cannot be merged: " + error);
    }
    return store;
}

} // namespace sv::server
