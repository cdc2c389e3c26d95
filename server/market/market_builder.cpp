/*
 * Feeds days one at a time into the database while holding the store a client would have. Each day
 * is worked out against that store, packed into a block and merged back into it, and only then
 * written, so the next day is numbered from the merged result. The stored latest state changes
 * only when saveState is called.
 */
#include "market_builder.h"

#include "day_builder.h"
#include "update/day_merge.h"

namespace sv::server {

Result<MarketBuilder> MarketBuilder::start(MarketDb& db) {
    auto latest = db.latestState();
    if (!latest) return latest.failure();
    MarketBuilder builder(db);
    if (*latest) {
        builder.latestDay_ = (*latest)->first;
        builder.state_ = std::move((*latest)->second);
    }
    return builder;
}

Result<void> MarketBuilder::addDay(const DayInput& input) {
    const PackedDate date = packMarketDate(input.date);
    // The last slot of marketDates holds the latest market day. An empty market has no such day,
    // so the check is skipped while latestDay_ is -1.
    if (latestDay_ >= 0 && date <= state_.marketDates[DayCount - 1])
        return Failure{"The date " + isoText(input.date) + " is not after the last market day " +
                       isoText(unpackMarketDate(state_.marketDates[DayCount - 1])) + "."};

    Result<BuiltDay> built = buildDayContent(state_, input);
    if (!built) return built.failure();
    const BuiltDay& day = *built;
    // Counted before the merge: leavers stay as delisted rows, so only new names add rows.
    const std::size_t shares = static_cast<std::size_t>(state_.shareCount()) + day.newNames.size();
    if (shares > static_cast<std::size_t>(MaxShareCount))
        return Failure{"The day's " + std::to_string(day.newNames.size()) +
                       " new names would bring the market to " + std::to_string(shares) +
                       " shares, more than the " + std::to_string(MaxShareCount) +
                       " a prices file can hold."};

    // The client's merge of the block it will receive keeps the state in step with clients.
    const Bytes block = compressDayBlock(encodeDayContent(day.content));
    // Must come after buildDayContent, which needs the store of the day before, and before
    // appendDay, so that a block that will not merge is not recorded.
    const Result<MergedAnswer> merged = applyPriceAnswer(state_, PriceAnswer{1, {{date, block}}});
    if (!merged) return Failure{"Internal error while merging the day: " + merged.error()};

    db_.appendDay(latestDay_ + 1, input, day.newNames, day.leavers, block);
    ++latestDay_;
    return {};
}

} // namespace sv::server
