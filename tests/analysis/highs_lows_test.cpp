/*
 * Checks how a share is filed as near its high or its low over recent months. Price rows are built
 * by hand, put into a store and run through the scan, whose resulting row numbers are turned back
 * into names to compare. The cases cover the tolerance in percent, the window in market days, and
 * which shares take part.
 */
#include "analysis/highs_lows.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::namesOf;
using testing::storeOf;

using Names = std::vector<std::string>;
constexpr int L = DayCount - 1;

// A row priced `usual` throughout, with `low` and `high` on two days inside the last month
// and `last` on the last day.
PriceRow rangeRow(double low, double high, double last, double usual = 0) {
    // The row starts as zeros, which are gaps, so without `usual` the share is priced on three
    // days only. The fill must come first, or it would overwrite those three days.
    PriceRow row{};
    if (usual > 0) row.fill(cellOf(usual));
    row[L - 10] = cellOf(low);
    row[L - 5] = cellOf(high);
    row[L] = cellOf(last);
    return row;
}

struct Listed {
    Names highs, lows;
};

Listed scan(const PriceStore& store, HighLowSettings settings,
            ScopeSettings scope = {ShareScope::AllShares, 50}) {
    const HighLowRows rows = highLowScan(store, scope, settings);
    return {namesOf(store, rows.highs), namesOf(store, rows.lows)};
}

TEST(HighLowScan, FilesByRelativeDistanceWithinTheTolerance) {
    // Distance is measured against the extreme itself: 55 is 5/50 = 10% above a low of 50 but 5/60
    // = 8.3% below a high of 60, so the high wins. For 75 in 50..150 both are 50%, and a tie goes
    // to the low.
    const struct {
        const char* label;
        int within;
        PriceRow row;
        bool high, low;
    } cases[] = {
        {"10%: 55 against 50..80 is a low", 10, rangeRow(50, 80, 55), false, true},
        {"10%: 55.25 against 50..80 is neither", 10, rangeRow(50, 80, 55.25), false, false},
        {"10%: 55 against 50..60 is nearer the high", 10, rangeRow(50, 60, 55), true, false},
        {"0%: at the low", 0, rangeRow(50, 80, 50, 60), false, true},
        {"0%: at the high", 0, rangeRow(50, 80, 80), true, false},
        {"0%: just under the high", 0, rangeRow(50, 80, 79.75), false, false},
        {"0%: never moved", 0, rangeRow(50, 50, 50, 50), false, true},
        {"60%: equally close to both is a low", 60, rangeRow(50, 150, 75), false, true},
        {"60%: nearer the high", 60, rangeRow(40, 90, 60), true, false},
        {"gaps are not prices of 0", 0, rangeRow(50, 80, 50), false, true},
    };
    for (const auto& c : cases) {
        const PriceStore store = storeOf({{"S", c.row}});
        const Listed listed = scan(store, {c.within, 1});
        EXPECT_EQ(listed.highs.size(), c.high ? 1u : 0u) << c.label;
        EXPECT_EQ(listed.lows.size(), c.low ? 1u : 0u) << c.label;
    }
}

TEST(HighLowScan, WindowCoversMonthsOfMarketDays) {
    // With 750 stored days, twelve months are the 251 days 499 to 749, not 12 times the 21 days of
    // one month.
    EXPECT_EQ(highLowWindowStart(12), 499);
    EXPECT_EQ(highLowWindowStart(1), DayCount - 21);
    EXPECT_EQ(highLowWindowStart(36), 0);
    // A lower price just inside the one-month window hides the low; one day earlier it does not.
    for (const auto& [day, isLow] : {std::pair{DayCount - 21, false}, {DayCount - 22, true}}) {
        PriceRow row = rangeRow(50, 80, 50, 60);
        row[day] = cellOf(40);
        EXPECT_EQ(scan(storeOf({{"S", row}}), {0, 1}).lows.size(), isLow ? 1u : 0u) << day;
    }
    // Over 36 months, the price of day 0 counts.
    PriceRow row = rangeRow(50, 80, 80, 60);
    row[0] = cellOf(100);
    EXPECT_TRUE(scan(storeOf({{"S", row}}), {0, 36}).highs.empty());
    EXPECT_EQ(scan(storeOf({{"S", row}}), {0, 35}).highs, Names{"S"});
}

TEST(HighLowScan, NeedsALastPriceAndScopeButIncludesDelisted) {
    PriceRow noLast = rangeRow(50, 80, 50);
    noLast[L] = 0;
    const PriceStore store = storeOf(
        {
            {"GONE", rangeRow(50, 80, 50)}, // delisted, still priced on the last day
            {"NOLAST", noLast},
            {"DEAR", rangeRow(500, 800, 500)},
            {"CHEAP", rangeRow(5, 8, 5)},
        },
        1);
    // The limit of 100 drops DEAR at 500 and keeps GONE at 50. Names come back sorted, not in
    // store order.
    EXPECT_EQ(scan(store, {0, 12}, {ShareScope::NowPenny, 100}).lows, (Names{"CHEAP", "GONE"}));
    EXPECT_EQ(scan(store, {0, 12}).lows, (Names{"CHEAP", "DEAR", "GONE"}));
}

} // namespace
} // namespace sv
