/*
 * Checks how an answer of one or more days is merged into a price store. Most tests take
 * fixtureStore(), wrap DayContent values with answerOf(), run applyPriceAnswer() on a copy and
 * compare it with the original. Rows hold the delisted shares first (GONE, EMPTY), then the live
 * ones (ALPHA, BRAVO, CHARLIE, DELTA), so live share n sits in row delistedCount + n. Each merged
 * day moves the window one column to the left and fills the last column, while leavers and new
 * names move rows between the two groups. A refused answer must change nothing, even if its early
 * days are good.
 */
#include "update/day_merge.h"

#include "support/update_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

using namespace testing;
using Names = std::vector<std::string>;

// The newest day is in this column; after n merged days, the column that was newest before is Last
// - n.
constexpr int Last = DayCount - 1;

// Applies one answer day per content to a copy of the store and returns the copy.
PriceStore applied(const PriceStore& store, const std::vector<DayContent>& days) {
    PriceStore updated = store;
    const Result<MergedAnswer> merged = applyPriceAnswer(updated, answerOf(store, days));
    // A success has an empty error text, so a refusal prints its message here.
    EXPECT_EQ(merged.error(), "");
    EXPECT_EQ(merged->outcome, MergeOutcome::Merged);
    return updated;
}

// Builds a day without corrections, leavers or new names. The caller must give one price for each
// share live on that day, in live order.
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
        // Delisted rows 0 and 1 get 0 for the new day; row 2 gets 9 + 2 = 11 and row 5 gets 14.
        EXPECT_EQ(after.priceRows[row][Last], row < 2 ? 0 : 9 + row) << "row " << row;
    }
}

TEST(DayMerge, CorrectionsChangeThePreviousDay) {
    DayContent first = pricesOnly({11, 12, 13, 14});
    // Corrections name a live share by position, here 1 for BRAVO in row 3, and apply to the day
    // before the one that carries them. This one therefore reaches a price the store already held.
    first.corrections = {{1, 99}};
    DayContent second = pricesOnly({21, 22, 23, 24});
    // This one changes a price that the same answer brought: CHARLIE's 13 from the first day
    // becomes 88.
    second.corrections = {{2, 88}};
    const PriceStore after = applied(fixtureStore(), {first, second});

    const PriceRow& bravo = after.priceRows[3];
    const PriceRow& charlie = after.priceRows[4];
    // Two days were merged, so the column that was Last now stands at Last - 2.
    EXPECT_EQ(bravo[Last - 2], 99) << "the day that was latest before the update";
    EXPECT_EQ(bravo[Last - 1], 12);
    EXPECT_EQ(charlie[Last - 2], 309) << "untouched";
    EXPECT_EQ(charlie[Last - 1], 88);
    EXPECT_EQ(charlie[Last], 23);
}

// A leaver needs at least two prices in the window to be kept among the delisted; with none or
// one, its name and row disappear from both groups.
TEST(DayMerge, LeaverWithFewerThanTwoPricesIsDropped) {
    for (int priceCount : {0, 1, 2, 3}) {
        PriceStore before = fixtureStore();
        before.priceRows[3].fill(0); // BRAVO
        // The prices go to columns 100, 150 and 200, far enough from the left edge that the
        // one-day shift pushes none of them out before the result is checked.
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

// Each leaver changes places with the first live share that has not left yet, and the next
// position is read from the changed order. For {2, 2}, CHARLIE swaps with ALPHA, giving CHARLIE,
// BRAVO, ALPHA, DELTA; position 2 is now ALPHA, which swaps with BRAVO. BRAVO and DELTA stay live,
// in that order. Handling the positions as a fixed list, or removing rows without swapping, would
// give prices to the wrong shares.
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
    // Rows 3 and 5 are BRAVO and DELTA.
    for (int row : {3, 5}) {
        before.priceRows[row].fill(0);
        before.priceRows[row][Last] = 7;
    }
    for (const auto& c : cases) {
        // Prices cover only the shares still live after the leavers: two leavers need 4 - 2 = 2
        // prices, and four leavers need none.
        DayContent day = pricesOnly(pricesFrom(51, static_cast<int>(4 - c.leavers.size())));
        day.leavers = c.leavers;
        const PriceStore after = applied(before, {day});

        EXPECT_EQ(delistedNames(after), c.delisted);
        ASSERT_EQ(liveNames(after), c.live);
        for (int row = 0; row < after.shareCount(); ++row) {
            const int live = row - after.delistedCount;
            // Prices follow the order after the swaps, so the first remaining live share gets 51,
            // the next 52, while delisted rows get 0.
            EXPECT_EQ(after.priceRows[row][Last], live < 0 ? 0 : 51 + live) << row;
        }
        // Each row kept its own history: ALPHA was 100p on the first priced day.
        const int alpha = after.shareIndex(nameSlot("ALPHA"));
        // One merged day moved the first priced day one column to the left. Finding ALPHA by name
        // covers the cases where it is live and those where it is delisted.
        EXPECT_EQ(after.priceRows[alpha][FirstPricedDay - 1], 100);
    }
}

// A new name that matches a delisted share takes that row with its old prices instead of starting
// empty, and the share leaves the delisted group.
TEST(DayMerge, ReturningShareTakesOverItsHistory) {
    DayContent first = pricesOnly({11, 12, 13, 14, 77});
    first.newNames = {"GONE"};
    const PriceStore after = applied(fixtureStore(), {first, pricesOnly({21, 22, 23, 24, 78})});

    EXPECT_EQ(delistedNames(after), Names{"EMPTY"});
    EXPECT_EQ(liveNames(after), (Names{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "GONE"}));
    // One delisted share remains, so the fifth live share is in row 1 + 4 = 5.
    const PriceRow& gone = after.priceRows[5];
    // Days 700, 719 and 720 moved two places; 42p carried forward from the last known day.
    EXPECT_EQ(gone[697], 0);
    EXPECT_EQ(gone[698], 40);
    // Only the gap between the last known price and the return is filled; the older gap between 40
    // and 41 stays 0.
    EXPECT_EQ(gone[699], 0);
    EXPECT_EQ(gone[717], 41);
    // Price 42 fills columns 718 to 747, up to the day before the return, whose own price 77 is in
    // column 748 after the second shift.
    for (int d = 718; d < Last - 1; ++d)
        ASSERT_EQ(gone[d], 42) << d;
    EXPECT_EQ(gone[Last - 1], 77);
    EXPECT_EQ(gone[Last], 78);
}

TEST(DayMerge, NewSharesAreMatchedOneAfterAnother) {
    // When GONE returns, EMPTY moves up into its position, which must be examined again.
    DayContent day = pricesOnly({11, 12, 13, 14, 15, 16, 17});
    // Two of the three names are returns, so both delisted rows are used up and only NEWCO adds a
    // share: six rows become seven.
    day.newNames = {"GONE", "EMPTY", "NEWCO"};
    const PriceStore after = applied(fixtureStore(), {day});

    EXPECT_EQ(after.delistedCount, 0);
    ASSERT_EQ(liveNames(after),
              (Names{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "GONE", "EMPTY", "NEWCO"}));
    // With no delisted rows left, live position 4 is also row 4. GONE has 42 carried into the day
    // before its new price.
    EXPECT_EQ(after.priceRows[4][Last - 1], 42);
    EXPECT_EQ(after.priceRows[4][Last], 15);
    // EMPTY returns too, but it has no price to carry forward, so its row looks just like that of
    // NEWCO: 749 zeros and one price.
    for (int row : {5, 6}) {
        EXPECT_EQ(std::count(after.priceRows[row].begin(), after.priceRows[row].end(), 0),
                  DayCount - 1)
            << "no history: only today's price";
        EXPECT_EQ(after.priceRows[row][Last], 11 + row);
    }
}

// A return needs the complete padded name to match, so neither a shorter name nor a longer one
// with the same start takes GONE's history. New names are compared with the shares delisted before
// this day, which is why BRAVO can leave and join on one day and then appear in both groups.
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
        // BRAVO leaving and joining keeps four live shares; in the other cases the new name makes
        // five.
        day.prices = pricesFrom(11, c.bravoLeaves ? 4 : 5);
        const PriceStore after = applied(fixtureStore(), {day});

        EXPECT_EQ(delistedNames(after), c.delisted) << c.newName;
        EXPECT_EQ(liveNames(after).back(), c.newName);
        const PriceRow& added = after.priceRows.back();
        // One name left in the delisted group means GONE was taken over, and only then does the
        // added row have a price on the day before.
        EXPECT_EQ(added[Last - 1] != 0, c.delisted.size() == 1) << c.newName << " history";
    }
}

TEST(DayMerge, ShareThatLeftMayComeBackOnALaterDay) {
    DayContent leaves = pricesOnly({11, 13, 14});
    leaves.leavers = {1}; // BRAVO
    // BRAVO rejoins at the end of the live list, so its price 22 comes last instead of in its
    // former second place. By this day it is in the delisted group, unlike a share that leaves and
    // joins on the same day.
    DayContent returns = pricesOnly({21, 23, 24, 22});
    returns.newNames = {"BRAVO"};
    const PriceStore after = applied(fixtureStore(), {leaves, returns});

    EXPECT_EQ(liveNames(after), (Names{"ALPHA", "CHARLIE", "DELTA", "BRAVO"}));
    EXPECT_EQ(delistedNames(after), (Names{"GONE", "EMPTY"}));
}

// Returns a store of `live` live shares named S0, S1, ... with no prices.
PriceStore storeOfLiveShares(int live) {
    PriceStore store = fixtureStore();
    // Names and rows must be replaced together, since share n owns both name slot n and row n. The
    // market dates stay as the fixture set them.
    store.shareNames.clear();
    store.delistedCount = 0;
    store.priceRows.assign(static_cast<std::size_t>(live), PriceRow{});
    for (int k = 0; k < live; ++k)
        store.shareNames += nameSlot("S" + std::to_string(k));
    return store;
}

// Returns a day that keeps every live share and lists `count` new ones N<first>, N<first+1>...
DayContent dayWithNewShares(int live, int first, int count) {
    DayContent day;
    for (int k = 0; k < count; ++k)
        day.newNames.push_back("N" + std::to_string(first + k));
    // Old and new shares each need a price. For a later day, `live` must include the shares added
    // by the days before it.
    day.prices.assign(static_cast<std::size_t>(live + count), 7);
    return day;
}

TEST(DayMerge, AnswerThatWouldPassTheShareLimitIsRefusedWhole) {
    // This gives 65535 - 300 = 65235 live shares. The first day reaches 65435, still allowed, and
    // the second would reach 65635.
    const int live = MaxShareCount - 300;
    const PriceStore store = storeOfLiveShares(live);
    // Two days of 200 new names each: the second takes the store past 65535 shares.
    const PriceAnswer answer =
        answerOf(store, {dayWithNewShares(live, 0, 200), dayWithNewShares(live + 200, 200, 200)});
    PriceStore updated = store;
    const Result<MergedAnswer> merged = applyPriceAnswer(updated, answer);
    EXPECT_FALSE(merged);
    EXPECT_NE(merged.error().find("Day 2 of 2"), std::string::npos) << merged.error();
    EXPECT_NE(merged.error().find("65635 shares, more than the 65535"), std::string::npos)
        << merged.error();
    // The first day fits the limit by itself, but it must not remain in the store once the second
    // is refused.
    EXPECT_EQ(updated.shareCount(), live);
    EXPECT_EQ(updated.marketDates, store.marketDates);

    const PriceAnswer upToTheLimit = answerOf(store, {dayWithNewShares(live, 0, 300)});
    // The same store is used again, which works only because the refusal left it equal to the one
    // the answer was built from. 300 new shares reach 65535 exactly, and that is still accepted.
    ASSERT_EQ(applyPriceAnswer(updated, upToTheLimit)->outcome, MergeOutcome::Merged);
    EXPECT_EQ(updated.shareCount(), MaxShareCount);
}

TEST(DayMerge, FullAnswerShiftsBy252AndKeepsTheOlderDays) {
    PriceStore before = fixtureStore();
    // Gives each cell its own nonzero value, at most 1 + 5000 + 749 = 5750, so a price moved to
    // the wrong row or column is noticed.
    for (int row = 0; row < before.shareCount(); ++row)
        for (int d = 0; d < DayCount; ++d)
            before.priceRows[row][d] = static_cast<PackedPrice>(1 + row * 1000 + d);
    std::vector<DayContent> days;
    for (int k = 0; k < MaxAnswerDays; ++k)
        days.push_back(pricesOnly(pricesFrom(10 * k, 4)));
    const PriceAnswer answer = answerOf(before, days);
    PriceStore after = before;
    const Result<MergedAnswer> merged = applyPriceAnswer(after, answer);
    ASSERT_TRUE(merged) << merged.error();
    EXPECT_EQ(merged->outcome, MergeOutcome::Merged);

    // A full answer replaces 252 of the 750 columns. Old column 252 moves to 0, old column 749 to
    // 497, and answer day k goes to 498 + k.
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

TEST(DayMerge, SummaryCountsWhatTheDaysBrought) {
    // BRAVO has ten prices and stays delisted; DELTA has a single price and is dropped.
    PriceStore before = fixtureStore();
    before.priceRows[5].fill(0);
    before.priceRows[5][Last] = 7;
    DayContent bravoLeaves = pricesOnly({11, 13, 14});
    bravoLeaves.leavers = {1};
    DayContent deltaLeaves = pricesOnly({11, 12, 13});
    deltaLeaves.leavers = {3};
    DayContent goneReturns = pricesOnly({11, 12, 13, 14, 15, 16});
    goneReturns.newNames = {"NEWCO", "GONE"};
    DayContent twoLeaveOneJoins = pricesOnly({21, 22, 23, 24, 25});
    // Positions refer to the six shares live after goneReturns: BRAVO swaps with ALPHA, then
    // position 3 is still DELTA. Six minus two plus LATE makes five prices.
    twoLeaveOneJoins.leavers = {1, 3};
    twoLeaveOneJoins.newNames = {"LATE"};
    const PackedDate day1 = daysAfter(latestHeld(), 1);
    const PackedDate day3 = daysAfter(latestHeld(), 3);
    const struct {
        const char* name;
        std::vector<DayContent> days;
        UpdateSummary expected; // days, latest date, new issues, returned, left
    } cases[] = {
        {"plain day", {pricesOnly({11, 12, 13, 14})}, {1, day1, 0, 0, 0}},
        {"a leaver kept as delisted", {bravoLeaves}, {1, day1, 0, 0, 1}},
        {"a leaver dropped", {deltaLeaves}, {1, day1, 0, 0, 1}},
        {"a new issue and a return", {goneReturns}, {1, day1, 1, 1, 0}},
        {"three days added up",
         {goneReturns, twoLeaveOneJoins, pricesOnly({31, 32, 33, 34, 35})},
         {3, day3, 2, 1, 2}},
    };
    // Leavers count as left whether they are kept as delisted or dropped. The three-day case adds
    // NEWCO and LATE as new issues, GONE as a return, and BRAVO and DELTA as leavers.
    for (const auto& c : cases) {
        PriceStore store = before;
        const Result<MergedAnswer> merged = applyPriceAnswer(store, answerOf(before, c.days));
        ASSERT_TRUE(merged) << c.name << ": " << merged.error();
        EXPECT_EQ(merged->outcome, MergeOutcome::Merged);
        const UpdateSummary& s = merged->summary;
        EXPECT_EQ(s, c.expected) << c.name << ": " << s.daysAdded << " days to " << s.latestDate
                                 << ", " << s.newIssues << " new, " << s.returnedShares
                                 << " returned, " << s.leftShares << " left";
    }
}

TEST(DayMerge, SummariesOfRoundsAddUp) {
    UpdateSummary total;
    total += UpdateSummary{252, packDate(1, 2, 6), 3, 1, 4};
    // An empty summary must not reset the latest date already held.
    total += UpdateSummary{};
    EXPECT_EQ(total, (UpdateSummary{252, packDate(1, 2, 6), 3, 1, 4})) << "an empty round";
    total += UpdateSummary{2, packDate(3, 2, 6), 1, 0, 1};
    // Counts are added, 252 + 2 = 254 days, but the date is replaced by that of the later round.
    EXPECT_EQ(total, (UpdateSummary{254, packDate(3, 2, 6), 4, 1, 5}));
}

// The callback gets the number of days merged so far, starting at 1, and returns false to stop. A
// stop after the final day is still reported as Cancelled, although no day is left to merge.
TEST(DayMerge, ProgressFollowsEachDayAndCanStopTheMerge) {
    const struct {
        int stopAfter; // 0: never
        std::vector<int> calls;
        MergeOutcome outcome;
    } cases[] = {
        {0, {1, 2, 3}, MergeOutcome::Merged},
        {1, {1}, MergeOutcome::Cancelled},
        {2, {1, 2}, MergeOutcome::Cancelled},
        {3, {1, 2, 3}, MergeOutcome::Cancelled},
    };
    const PriceStore before = fixtureStore();
    const PriceAnswer answer =
        answerOf(before, {pricesOnly({11, 12, 13, 14}), pricesOnly({21, 22, 23, 24}),
                          pricesOnly({1, 2, 3, 4})});
    for (const auto& c : cases) {
        PriceStore store = before;
        std::vector<int> calls;
        const Result<MergedAnswer> merged = applyPriceAnswer(store, answer, [&](int days) {
            calls.push_back(days);
            // The count starts at 1, so a stopAfter of 0 never matches.
            return days != c.stopAfter;
        });
        EXPECT_EQ(calls, c.calls) << "stop after " << c.stopAfter;
        EXPECT_EQ(merged->outcome, c.outcome) << "stop after " << c.stopAfter;
    }
}

TEST(DayMerge, RefusedAnswerLeavesTheStoreAsItWas) {
    // The third day is faulty: the two good days before it must not be merged either.
    const PriceStore before = fixtureStore();
    const struct {
        const char* name;
        std::vector<DayContent> days;
        std::string error;
    } cases[] = {
        {"too many prices on the last day",
         {pricesOnly({11, 12, 13, 14}), pricesOnly({21, 22, 23, 24}), pricesOnly({1, 2, 3, 4, 5})},
         "The day's content holds more prices than its 4 live shares."},
        {"a leaver the day before leaves one live share fewer",
         {pricesOnly({11, 12, 13, 14}),
          [] {
              DayContent d = pricesOnly({21, 23, 24});
              // After BRAVO leaves on day 2, three shares are live, so the four prices of day 3
              // are one too many. The check has to carry the live count from day to day instead of
              // using the store's initial four.
              d.leavers = {1};
              return d;
          }(),
          pricesOnly({1, 2, 3, 4})},
         "The day's content holds more prices than its 3 live shares."},
    };
    for (const auto& c : cases) {
        PriceStore store = before;
        int calls = 0;
        const Result<MergedAnswer> merged =
            applyPriceAnswer(store, answerOf(before, c.days), [&](int) {
                ++calls;
                return true;
            });
        EXPECT_FALSE(merged) << c.name;
        EXPECT_NE(merged.error().find("Day 3 of 3"), std::string::npos) << merged.error();
        EXPECT_NE(merged.error().find(c.error), std::string::npos) << merged.error();
        // No progress call may happen, even for the two good days: the content of the whole answer
        // is checked before the first day is reported as merged.
        EXPECT_EQ(calls, 0) << c.name;
        expectSameStore(store, before);
    }
}

} // namespace
} // namespace sv
