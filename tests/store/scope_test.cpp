/*
 * Checks which price rows fall in each share scope around a threshold, what the category averages
 * are called and how they are computed. Rows step from one price to another, so a case turns on
 * earlier prices against the latest. The average tests overwrite the rows of a made store, then
 * compare single days.
 */
#include "store/packed.h"
#include "store/scope.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// The top two bits of a cell count quarters, so 3 << 14 plus 49 means 49.75 pence. The raw cell is
// 49201, so comparing it as a plain integer with 50 would go wrong.
constexpr PackedPrice Quarter3 = 0xC000;

// recentFrom is the first day with the recent price: DayCount - 21 gives the last 21 days that
// price.
PriceRow rowOf(PackedPrice older, PackedPrice recent, int recentFrom = DayCount - 250) {
    PriceRow row{};
    for (int d = 0; d < DayCount; ++d)
        row[d] = d < recentFrom ? older : recent;
    return row;
}

struct ScopeCase {
    const char* label;
    PriceRow row;
    // Expected membership for All, Always, Now, Never, Was, NotNow.
    std::array<bool, ShareScopeCount> expected;
};

TEST(InScope, ClassifiesAgainstThresholdFifty) {
    // Zero means no price and takes no side: an unpriced row is both Always and Never, and a row
    // ending in zero is neither Now nor NotNow. A price equal to the threshold is not below it, so
    // 50 is Never.
    const ScopeCase cases[] = {
        {"49 3/4 every day", rowOf(Quarter3 + 49, Quarter3 + 49), {1, 1, 1, 0, 0, 0}},
        {"60 now, 40 a year ago", rowOf(40, 60), {1, 0, 0, 0, 1, 1}},
        {"40 now, 60 before", rowOf(60, 40), {1, 0, 1, 0, 0, 0}},
        {"listed a month ago at 10", rowOf(0, 10, DayCount - 21), {1, 1, 1, 0, 0, 0}},
        {"never priced", rowOf(0, 0), {1, 1, 0, 1, 0, 0}},
        {"exactly 50 always", rowOf(50, 50), {1, 0, 0, 1, 0, 1}},
        {"delisted after pricing at 30", rowOf(30, 0, DayCount - 5), {1, 1, 0, 0, 0, 0}},
        {"delisted after pricing at 80", rowOf(80, 0, DayCount - 5), {1, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        for (int scope = 0; scope < ShareScopeCount; ++scope) {
            // The index is cast to the enum, so the enum's order must match the columns of
            // expected.
            const ScopeSettings settings{static_cast<ShareScope>(scope), 50};
            EXPECT_EQ(inScope(c.row, settings), c.expected[scope])
                << c.label << " in " << scopeItemTexts()[scope];
        }
    }
}

TEST(InScope, OneDayBelowTheThresholdMakesAShareAPennyOnce) {
    PriceRow row = rowOf(100, 100);
    row[3] = 49;
    EXPECT_FALSE(neverPenny(row, 50));
    EXPECT_TRUE(inScope(row, {ShareScope::WasPenny, 50}));
    EXPECT_TRUE(neverPenny(row, 49));
}

TEST(AllAvgStr, NamesTheCategoryAverageInElevenCharacters) {
    const char* expected[] = {"AllShareAvg", "AlwaysPenAv", "NowPennyAvg",
                              "NeverPenAvg", "WasPennyAvg", "NotPennyAvg"};
    for (int scope = 0; scope < ShareScopeCount; ++scope) {
        EXPECT_EQ(allAvgStr(static_cast<ShareScope>(scope)), expected[scope]);
        EXPECT_EQ(allAvgStr(static_cast<ShareScope>(scope)).size(), 11u);
    }
}

TEST(CategoryAverage, MeansInScopeRowsCountingUnpricedDaysAsZero) {
    PriceStore store = testing::makeStore({"A", "B", "C"}, 1);
    // The unpriced last day adds zero but the divisor stays 3: 210.5 / 3 there against 240.5 / 3
    // on day 0.
    store.priceRows[0] = rowOf(30, 0, DayCount - 1);      // delisted, still counted
    store.priceRows[1] = rowOf(0x8000 + 10, 0x8000 + 10); // 10.5
    store.priceRows[2] = rowOf(200, 200);

    const DailyAverage all = categoryAverage(store, {ShareScope::AllShares, 50});
    EXPECT_FLOAT_EQ(all[0], (30.0f + 10.5f + 200.0f) / 3.0f);
    EXPECT_FLOAT_EQ(all[DayCount - 1], (0.0f + 10.5f + 200.0f) / 3.0f);

    const DailyAverage pennies = categoryAverage(store, {ShareScope::AlwaysPenny, 50});
    EXPECT_FLOAT_EQ(pennies[0], (30.0f + 10.5f) / 2.0f);
    EXPECT_FLOAT_EQ(pennies[DayCount - 1], 10.5f / 2.0f);
}

// Sums of thousands of prices pass 2^24 quarter pence, where float additions round: the
// days must still take their rows in list order, one rounded addition each, on every path.
TEST(CategoryAverage, RoundsEachDaysSumAsRowByRowAdditionDoes) {
    const int shares = 3000;
    std::vector<std::string> names;
    for (int i = 0; i < shares; ++i)
        names.push_back("S" + std::to_string(i));
    PriceStore store = testing::makeStore(names);
    std::uint32_t seed = 12345;
    for (PriceRow& row : store.priceRows)
        for (PackedPrice& cell : row) {
            seed = seed * 1664525u + 1013904223u;
            cell = static_cast<PackedPrice>(seed >> 16); // any whole pence and quarters
        }
    std::vector<int> rows;
    // Takes every second row from the last down, so code that sorts the rows or walks the whole
    // store adds in another order and can round differently.
    for (int i = shares - 1; i >= 0; i -= 2)
        rows.push_back(i);

    DailyAverage expected{};
    for (const int row : rows)
        for (int d = 0; d < DayCount; ++d)
            expected[d] = expected[d] + unpackPrice(store.priceRows[std::size_t(row)][d]);
    for (float& value : expected)
        value = value / static_cast<float>(rows.size());
    const DailyAverage average = averageOfRows(store, rows);
    // Compares exactly, since a tolerance would hide the rounding differences this test looks for.
    for (int d = 0; d < DayCount; ++d)
        ASSERT_EQ(average[d], expected[d]) << "day " << d;
}

TEST(CategoryAverage, EmptyScopeGivesZerosNotADivisionByZero) {
    PriceStore store = testing::makeStore({"A"});
    store.priceRows[0] = rowOf(200, 200);
    const DailyAverage average = categoryAverage(store, {ShareScope::NowPenny, 50});
    for (float value : average)
        ASSERT_EQ(value, 0.0f);
}

} // namespace
} // namespace sv
