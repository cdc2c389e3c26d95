/*
 * Extends a market by one day at a time, holding the client's latest store in memory between
 * calls. A day is checked against that state, built, encoded and merged into it, and only then
 * recorded through the database; an empty string reports success.
 */
#include "market_builder.h"

#include "day_builder.h"
#include "update/price_answer.h"

namespace sv::server {

MarketBuilder::MarketBuilder(MarketDb& db) : db_(db) {
    if (auto latest = db_.latestState()) {
        latestDay_ = latest->first;
        state_ = std::move(latest->second);
    }
}

std::string MarketBuilder::addDay(const DayInput& input) {
    const PackedDate date = packMarketDate(input.date);
    if (latestDay_ >= 0 && date <= state_.marketDates[DayCount - 1])
        return "The date " + isoText(input.date) + " is not after the last market day " +
               isoText(unpackMarketDate(state_.marketDates[DayCount - 1])) + ".";

    BuiltDay day = buildDayContent(state_, input);
    if (!day.error.empty()) return day.error;

    const Bytes content = encodeDayContent(day.content);
    // The window moves first, freeing its last slot, DayCount - 1, for the new date and the prices
    // merged there.
    state_.shiftWindow(1);
    state_.marketDates[DayCount - 1] = date;
    const std::string error = mergeDayBlock(state_, content, DayCount - 1);
    if (!error.empty()) return "Internal error while merging the day: " + error;

    db_.appendDay(latestDay_ + 1, input, day.newNames, day.leavers, compressDayBlock(content));
    ++latestDay_;
    return {};
}

} // namespace sv::server
