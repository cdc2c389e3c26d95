/*
 * Checks how shares are filed as above or below by comparing a shorter average with a longer one,
 * and how the crossing and direction filters thin those lists. Small stores of made-up rows go
 * through populateUpDownRows, mostly by way of listsOf, which turns row numbers into names so that
 * a failure is readable. Two tests use random walks instead and compare the result with a plain
 * recount or with the unfiltered lists. Their generators have fixed seeds, so a failure can be
 * repeated.
 */
#include "analysis/crossovers.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace sv {
namespace {

using testing::NamedRow;
using testing::namesOf;
using testing::rowEndingWith;
using testing::stepRow;
using testing::storeOf;

const ScopeSettings allShares{ShareScope::AllShares, 50};
// In order: crossing filter on, its number of days, only rising averages in the above list, only
// falling ones in the below list. The days have no effect while the first is false.
const CrossoverFilters noFilter{false, 1, false, false};

CrossoverFilters crossingIn(int days) {
    return {true, days, false, false};
}

struct Lists {
    std::vector<std::string> above, below;
};

Lists listsOf(const PriceStore& store, const AverageSettings& averages,
              const CrossoverFilters& filters, const ScopeSettings& scope = allShares) {
    const CrossoverRows rows = populateUpDownRows(store, scope, averages, filters);
    return {namesOf(store, rows.above), namesOf(store, rows.below)};
}

using Names = std::vector<std::string>;

// Above means strictly greater, so FLAT, whose averages are equal, is filed below. For UP the
// simple averages are 34 / 3 = 11.33 over 3 days and 54 / 5 = 10.8 over 5.
TEST(Crossovers, FileEachShareByTheRelationOnTheLastDay) {
    const PriceStore store = storeOf({
        {"UP", rowEndingWith({10, 10, 10, 12, 12}, 10)},
        {"FLAT", rowEndingWith({}, 10)},
        {"DOWN", rowEndingWith({12, 12, 12, 10, 10}, 12)},
    });
    for (bool simple : {true, false}) {
        const Lists lists = listsOf(store, {3, 5, simple}, noFilter);
        EXPECT_EQ(lists.above, Names{"UP"}) << simple;
        EXPECT_EQ(lists.below, (Names{"FLAT", "DOWN"})) << simple;
    }
}

// An average compared with itself is a tie, which would go below by the rule for FLAT; equal
// lengths must list the share nowhere instead.
TEST(Crossovers, EqualLengthsLeaveBothListsEmpty) {
    const PriceStore store = storeOf({{"UP", rowEndingWith({10, 12}, 10)}});
    for (bool simple : {true, false}) {
        const Lists lists = listsOf(store, {30, 30, simple}, noFilter);
        EXPECT_TRUE(lists.above.empty());
        EXPECT_TRUE(lists.below.empty());
    }
}

TEST(Crossovers, ScanOnlyLiveSharesInScopeWithAPricedUpperWindow) {
    const int n2 = 20;
    // The braces zero the row, and an empty cell means no price. The loop then fills 19 days, one
    // short of the 20-day window.
    PriceRow lateListing{};
    for (int d = DayCount - n2 + 1; d < DayCount; ++d)
        lateListing[d] = testing::cellOf(30);
    PriceRow exactlyN2Days{};
    for (int d = DayCount - n2; d < DayCount; ++d)
        exactlyN2Days[d] = testing::cellOf(30);
    const PriceStore store = storeOf(
        {
            {"OLD", rowEndingWith({}, 30)},   // delisted
            {"DEAR", rowEndingWith({}, 300)}, // out of a penny scope
            {"LATE", lateListing},            // window starts before its first price
            {"N2DAYS", exactlyN2Days},        // simple averages only
            {"CHEAP", rowEndingWith({}, 30)},
        },
        1);
    // OLD has the same prices as CHEAP, so only its delisting can keep it out, and DEAR differs
    // from CHEAP only in price.
    const ScopeSettings pennies{ShareScope::NowPenny, 50};
    const Lists simple = listsOf(store, {5, n2, true}, noFilter, pennies);
    EXPECT_EQ(simple.below, (Names{"N2DAYS", "CHEAP"}));
    // Twenty priced days fill a simple window exactly, but the exponential scan must leave N2DAYS
    // out.
    const Lists exponential = listsOf(store, {5, n2, false}, noFilter, pennies);
    EXPECT_EQ(exponential.below, Names{"CHEAP"});
}

// A share whose 40-day average crosses its 80-day one `ago` market days before the last day:
// a slow decline (lower average clearly below) and then a jump to a steady rise.
PriceRow crossingAgo(int ago) {
    PriceRow row;
    // The first day at the new level: with ago = 3 the last three prices are 5000, 5010 and 5020.
    // Before it the 40-day average lies 10 below the 80-day one; the jump of at least 3000 lifts
    // them by at least 75 and 37.5, so they cross on that very day.
    const int jump = DayCount - ago;
    for (int d = 0; d < DayCount; ++d)
        row[d] = testing::cellOf(d < jump ? 2000 - d / 2.0 : 5000 + 10 * (d - jump));
    return row;
}

// The day limit is inclusive: AGO3 is missing at m = 2 and listed at m = 3. AGO100 stays out even
// at the largest m, 99.
TEST(Crossovers, CrossingFilterKeepsSharesWhoseRelationChangedWithinMDays) {
    const PriceStore store = storeOf({
        {"TODAY", crossingAgo(1)},
        {"AGO3", crossingAgo(3)},
        {"AGO99", crossingAgo(99)},
        {"AGO100", crossingAgo(100)},
        {"NEVER", stepRow(2000, 2000, 0)},
    });
    const struct {
        int m;
        Names above;
    } cases[] = {
        {1, {"TODAY"}},
        {2, {"TODAY"}},
        {3, {"TODAY", "AGO3"}},
        {98, {"TODAY", "AGO3"}},
        {99, {"TODAY", "AGO3", "AGO99"}},
    };
    for (bool simple : {true, false}) {
        for (const auto& c : cases) {
            const Lists lists = listsOf(store, {40, 80, simple}, crossingIn(c.m));
            EXPECT_EQ(lists.above, c.above) << "m=" << c.m << " simple=" << simple;
            EXPECT_TRUE(lists.below.empty()) << "m=" << c.m;
        }
        // Without the filter AGO100 and NEVER do appear, which shows that the filter, and not some
        // other rule, removed them above.
        const Lists unfiltered = listsOf(store, {40, 80, simple}, noFilter);
        EXPECT_EQ(unfiltered.above, (Names{"TODAY", "AGO3", "AGO99", "AGO100"}));
        EXPECT_EQ(unfiltered.below, Names{"NEVER"});
    }
}

// Days the simple averages of the row changed relation, from the full history.
int simpleCrossings(const PriceRow& row, int n1, int n2, int days) {
    // Adds both windows afresh for each day, so the recount shares no running sums between days. A
    // tie counts as not above, as in the lists.
    const auto relation = [&](int end) {
        double s1 = 0, s2 = 0;
        for (int d = end; d > end - n1; --d)
            s1 += unpackPrice(row[d]);
        for (int d = end; d > end - n2; --d)
            s2 += unpackPrice(row[d]);
        return s1 / n1 > s2 / n2;
    };
    int crossings = 0;
    // Compares each of the last `days` days with the day before it. The earliest window starts at
    // DayCount - days - n2, which must not be below 0.
    for (int e = DayCount - 1; e > DayCount - 1 - days; --e)
        crossings += relation(e) != relation(e - 1);
    return crossings;
}

TEST(Crossovers, CrossingFilterAgreesWithAverageHistoryOnRandomWalks) {
    std::mt19937 random(11);
    std::vector<NamedRow> rows;
    for (int i = 0; i < 300; ++i) {
        PriceRow row;
        int price = 40 + static_cast<int>(random() % 200);
        for (auto& cell : row) {
            // Moves by -4 to +4 a day. The floor of 4 keeps the walk from reaching 0, which would
            // be an empty cell.
            price = std::max(4, price + static_cast<int>(random() % 9) - 4);
            cell = static_cast<PackedPrice>(price); // whole pence keep the sums exact
        }
        rows.push_back({"S" + std::to_string(i), row});
    }
    const PriceStore store = storeOf(rows);
    for (int m : {1, 7, 99}) {
        const CrossoverRows listed =
            populateUpDownRows(store, allShares, {6, 25, true}, crossingIn(m));
        // A share may have crossed in either direction, so both lists are joined and sorted into
        // row order to match the recount.
        std::vector<int> all = listed.above;
        all.insert(all.end(), listed.below.begin(), listed.below.end());
        std::sort(all.begin(), all.end());
        std::vector<int> expected;
        for (int i = 0; i < store.shareCount(); ++i)
            if (simpleCrossings(store.priceRows[i], 6, 25, m) > 0) expected.push_back(i);
        EXPECT_EQ(all, expected) << "m=" << m;
        // Two empty lists would agree as well and prove nothing.
        EXPECT_FALSE(expected.empty());
    }
}

TEST(Crossovers, DirectionFiltersOnlyThinTheirOwnList) {
    std::mt19937 random(5);
    std::vector<NamedRow> rows;
    for (int i = 0; i < 200; ++i) {
        PriceRow row;
        int price = 20 + static_cast<int>(random() % 100);
        for (auto& cell : row) {
            price = std::max(1, price + static_cast<int>(random() % 5) - 2);
            cell = static_cast<PackedPrice>(price);
        }
        rows.push_back({"R" + std::to_string(i), row});
    }
    const PriceStore store = storeOf(rows);
    for (bool simple : {true, false}) {
        const AverageSettings averages{5, 30, simple};
        const CrossoverRows plain = populateUpDownRows(store, allShares, averages, noFilter);
        const CrossoverRows rising =
            populateUpDownRows(store, allShares, averages, {false, 1, true, false});
        const CrossoverRows falling =
            populateUpDownRows(store, allShares, averages, {false, 1, false, true});
        // The rising filter must leave the below list alone, and the falling filter the above
        // list.
        EXPECT_EQ(rising.below, plain.below);
        EXPECT_EQ(falling.above, plain.above);
        // Strictly fewer but not none: a filter that did nothing, or dropped every share, would
        // fail here.
        EXPECT_LT(rising.above.size(), plain.above.size());
        EXPECT_GT(rising.above.size(), 0u);
        EXPECT_LT(falling.below.size(), plain.below.size());
        EXPECT_GT(falling.below.size(), 0u);
        // Unfiltered, each share lands in one of the two lists, as all rows are priced from the
        // first day.
        EXPECT_EQ(plain.above.size() + plain.below.size(), rows.size());
    }
}

TEST(Crossovers, RisingFilterNeedsBothAveragesRising) {
    // Above both ways; only BOTH has its upper average still rising on the last change.
    const PriceStore store = storeOf({
        {"BOTH", rowEndingWith({10, 11, 12, 13, 14, 15}, 10)},
        // The 8-day average last changed on day L-2, when 30 left its window for 10.
        {"LOWERONLY", rowEndingWith({30, 12, 13, 10, 10, 10, 10, 10, 10, 12, 13}, 10)},
    });
    // LOWERONLY is above, with 12.5 over 2 days against 85 / 8 = 10.625. Its 8-day sum fell from
    // 105 to 85 and has stayed there since, so its last change was down and the filter drops it.
    const Lists lists = listsOf(store, {2, 8, true}, {false, 1, true, false});
    EXPECT_EQ(lists.above, Names{"BOTH"});
}

// A one-day average is the price itself, so its direction is that of the last price change: 10 to
// 11 for UPTICK, 10 to 9 for DOWNTICK.
TEST(Crossovers, ExponentialLengthOneUsesTheLastPriceChange) {
    const PriceStore store = storeOf({
        {"UPTICK", rowEndingWith({10, 10, 11}, 10)},
        {"DOWNTICK", rowEndingWith({10, 10, 9}, 10)},
    });
    EXPECT_EQ(listsOf(store, {1, 5, false}, {false, 1, true, false}).above, Names{"UPTICK"});
    EXPECT_EQ(listsOf(store, {1, 5, false}, {false, 1, false, true}).below, Names{"DOWNTICK"});
}

// With the filter off the stop day lies just past the last day. A count of 0 is treated as 1, and
// one reaching back beyond the row stops at day 0.
TEST(Crossovers, StopDayFollowsTheCrossingFilter) {
    EXPECT_EQ(crossoverStopDay({false, 5, false, false}), DayCount);
    EXPECT_EQ(crossoverStopDay({true, 5, false, false}), DayCount - 5);
    EXPECT_EQ(crossoverStopDay({true, 0, false, false}), DayCount - 1);
    EXPECT_EQ(crossoverStopDay({true, 5000, false, false}), 0);
}

// The shorter length must come first, since "above" means the first average is over the second; 87
// and 28 are swapped, while 5 and 9 stay.
TEST(AverageSettingsFrom, OrdersTheLengths) {
    const AverageSettings swapped = averageSettingsFrom(87, 28, false);
    EXPECT_EQ(swapped.averageDays1, 28);
    EXPECT_EQ(swapped.averageDays2, 87);
    EXPECT_FALSE(swapped.simpleAverages);
    EXPECT_EQ(averageSettingsFrom(5, 9, true).averageDays1, 5);
}

} // namespace
} // namespace sv
