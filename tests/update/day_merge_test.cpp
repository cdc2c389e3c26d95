#include "update/day_merge.h"

#include "update_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

using namespace testing;
using Names = std::vector<std::string>;

constexpr int Last = DayCount - 1;

// Applies one answer day per content to the store and returns the result.
PriceStore applied(const PriceStore& store, const std::vector<DayContent>& days) {
    MergedAnswer merged = applyPriceAnswer(store, answerOf(store, days));
    EXPECT_EQ(merged.error, "");
    return merged.store ? *merged.store : store;
}

DayContent pricesOnly(std::vector<PackedPrice> prices) {
    DayContent day;
    day.prices = std::move(prices);
    return day;
}

TEST(DayMerge, PlainDayShiftsTheWindowAndFillsTheLastColumn) {
    const PriceStore before = fixtureStore();
    const PriceStore after = applied(before, {pricesOnly({11, 12, 13, 14})});

    EXPECT_EQ(after.shareNames, before.shareNames);
    EXPECT_EQ(after.delistedCount, 2);
    EXPECT_EQ(after.marketDates[Last], packDate(15, 7, 6));
    for (int d = 0; d < Last; ++d)
        EXPECT_EQ(after.marketDates[d], before.marketDates[d + 1]);
    for (int row = 0; row < after.shareCount(); ++row) {
        for (int d = 0; d < Last; ++d)
            ASSERT_EQ(after.priceRows[row][d], before.priceRows[row][d + 1]) << row << "/" << d;
        EXPECT_EQ(after.priceRows[row][Last], row < 2 ? 0 : 9 + row) << "row " << row;
    }
}

TEST(DayMerge, CorrectionsChangeThePreviousDay) {
    DayContent first = pricesOnly({11, 12, 13, 14});
    first.corrections = {{1, 99}};
    DayContent second = pricesOnly({21, 22, 23, 24});
    second.corrections = {{2, 88}};
    const PriceStore after = applied(fixtureStore(), {first, second});

    const PriceRow& bravo = after.priceRows[3];
    const PriceRow& charlie = after.priceRows[4];
    EXPECT_EQ(bravo[Last - 2], 99) << "the day that was latest before the update";
    EXPECT_EQ(bravo[Last - 1], 12);
    EXPECT_EQ(charlie[Last - 2], 309) << "untouched";
    EXPECT_EQ(charlie[Last - 1], 88);
    EXPECT_EQ(charlie[Last], 23);
}

TEST(DayMerge, LeaverWithFewerThanTwoPricesIsDropped) {
    for (int priceCount : {0, 1, 2, 3}) {
        PriceStore before = fixtureStore();
        before.priceRows[3].fill(0); // BRAVO
        for (int k = 0; k < priceCount; ++k)
            before.priceRows[3][100 + 50 * k] = 5;
        DayContent day = pricesOnly({11, 13, 14});
        day.leavers = {1};
        const PriceStore after = applied(before, {day});

        const Names expected =
            priceCount >= 2 ? Names{"GONE", "EMPTY", "BRAVO"} : Names{"GONE", "EMPTY"};
        EXPECT_EQ(delistedNames(after), expected) << priceCount << " prices";
        EXPECT_EQ(liveNames(after), (Names{"ALPHA", "CHARLIE", "DELTA"}));
    }
}

TEST(DayMerge, LeaversAreSwappedOneAfterAnother) {
    // BRAVO and DELTA have a single price, so they are dropped instead of delisted.
    const struct {
        std::vector<std::uint16_t> leavers;
        Names delisted;
        Names live;
    } cases[] = {
        {{2, 2}, {"GONE", "EMPTY", "CHARLIE", "ALPHA"}, {"BRAVO", "DELTA"}},
        {{3, 1}, {"GONE", "EMPTY"}, {"CHARLIE", "ALPHA"}},
        {{1, 1}, {"GONE", "EMPTY", "ALPHA"}, {"CHARLIE", "DELTA"}},
        {{0, 3, 3}, {"GONE", "EMPTY", "ALPHA"}, {"CHARLIE"}},
        {{0, 3, 3, 3}, {"GONE", "EMPTY", "ALPHA", "CHARLIE"}, {}},
    };
    PriceStore before = fixtureStore();
    for (int row : {3, 5}) {
        before.priceRows[row].fill(0);
        before.priceRows[row][Last] = 7;
    }
    for (const auto& c : cases) {
        DayContent day = pricesOnly(pricesFrom(51, static_cast<int>(4 - c.leavers.size())));
        day.leavers = c.leavers;
        const PriceStore after = applied(before, {day});

        EXPECT_EQ(delistedNames(after), c.delisted);
        ASSERT_EQ(liveNames(after), c.live);
        for (int row = 0; row < after.shareCount(); ++row) {
            const int live = row - after.delistedCount;
            EXPECT_EQ(after.priceRows[row][Last], live < 0 ? 0 : 51 + live) << row;
        }
        // Each row kept its own history: ALPHA was 100p on the first priced day.
        const int alpha = after.shareIndex(nameSlot("ALPHA"));
        EXPECT_EQ(after.priceRows[alpha][FirstPricedDay - 1], 100);
    }
}

TEST(DayMerge, ReturningShareTakesOverItsHistory) {
    DayContent first = pricesOnly({11, 12, 13, 14, 77});
    first.newNames = {"GONE"};
    const PriceStore after = applied(fixtureStore(), {first, pricesOnly({21, 22, 23, 24, 78})});

    EXPECT_EQ(delistedNames(after), Names{"EMPTY"});
    EXPECT_EQ(liveNames(after), (Names{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "GONE"}));
    const PriceRow& gone = after.priceRows[5];
    // Days 700, 719 and 720 moved two places; 42p carried forward from the last known day.
    EXPECT_EQ(gone[697], 0);
    EXPECT_EQ(gone[698], 40);
    EXPECT_EQ(gone[699], 0);
    EXPECT_EQ(gone[717], 41);
    for (int d = 718; d < Last - 1; ++d)
        ASSERT_EQ(gone[d], 42) << d;
    EXPECT_EQ(gone[Last - 1], 77);
    EXPECT_EQ(gone[Last], 78);
}

TEST(DayMerge, NewSharesAreMatchedOneAfterAnother) {
    // When GONE returns, EMPTY moves up into its position, which must be examined again.
    DayContent day = pricesOnly({11, 12, 13, 14, 15, 16, 17});
    day.newNames = {"GONE", "EMPTY", "NEWCO"};
    const PriceStore after = applied(fixtureStore(), {day});

    EXPECT_EQ(after.delistedCount, 0);
    ASSERT_EQ(liveNames(after),
              (Names{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "GONE", "EMPTY", "NEWCO"}));
    EXPECT_EQ(after.priceRows[4][Last - 1], 42);
    EXPECT_EQ(after.priceRows[4][Last], 15);
    for (int row : {5, 6}) {
        EXPECT_EQ(std::count(after.priceRows[row].begin(), after.priceRows[row].end(), 0),
                  DayCount - 1)
            << "no history: only today's price";
        EXPECT_EQ(after.priceRows[row][Last], 11 + row);
    }
}

TEST(DayMerge, OnlyAWholeDelistedSlotIsAReturn) {
    const struct {
        const char* newName;
        bool bravoLeaves; // a share leaving today is not yet a delisted one
        Names delisted;
    } cases[] = {
        {"GONE", false, {"EMPTY"}},
        {"GON", false, {"GONE", "EMPTY"}},
        {"GONE X", false, {"GONE", "EMPTY"}},
        {"BRAVO", true, {"GONE", "EMPTY", "BRAVO"}},
    };
    for (const auto& c : cases) {
        DayContent day;
        day.newNames = {c.newName};
        if (c.bravoLeaves) day.leavers = {1};
        day.prices = pricesFrom(11, c.bravoLeaves ? 4 : 5);
        const PriceStore after = applied(fixtureStore(), {day});

        EXPECT_EQ(delistedNames(after), c.delisted) << c.newName;
        EXPECT_EQ(liveNames(after).back(), c.newName);
        const PriceRow& added = after.priceRows.back();
        EXPECT_EQ(added[Last - 1] != 0, c.delisted.size() == 1) << c.newName << " history";
    }
}

TEST(DayMerge, FullAnswerShiftsBy252AndKeepsTheOlderDays) {
    PriceStore before = fixtureStore();
    for (int row = 0; row < before.shareCount(); ++row)
        for (int d = 0; d < DayCount; ++d)
            before.priceRows[row][d] = static_cast<PackedPrice>(1 + row * 1000 + d);
    std::vector<DayContent> days;
    for (int k = 0; k < MaxAnswerDays; ++k)
        days.push_back(pricesOnly(pricesFrom(10 * k, 4)));
    const PriceAnswer answer = answerOf(before, days);
    const MergedAnswer merged = applyPriceAnswer(before, answer);
    ASSERT_TRUE(merged.store) << merged.error;
    const PriceStore& after = *merged.store;

    constexpr int Kept = DayCount - MaxAnswerDays;
    ASSERT_EQ(Kept, 498);
    for (int d = 0; d < Kept; ++d)
        ASSERT_EQ(after.marketDates[d], before.marketDates[d + 252]);
    for (int k = 0; k < MaxAnswerDays; ++k)
        ASSERT_EQ(after.marketDates[Kept + k], answer.days[k].date);
    for (int row = 0; row < after.shareCount(); ++row) {
        for (int d = 0; d < Kept; ++d)
            ASSERT_EQ(after.priceRows[row][d], before.priceRows[row][d + 252]);
        for (int k = 0; k < MaxAnswerDays; ++k)
            ASSERT_EQ(after.priceRows[row][Kept + k], row < 2 ? 0 : 10 * k + row - 2)
                << row << "/" << k;
    }
}

} // namespace
} // namespace sv
