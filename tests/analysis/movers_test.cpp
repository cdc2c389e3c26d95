/*
 * Checks the steps behind a list of the largest price moves between two dates. A finishing date
 * and a period give a starting date, the two dates are turned into a pair of stored days, and the
 * scan compares the prices of those days and files shares as risers or fallers by rounded
 * percentage. Each step is tested on its own with small tables of cases. The scan tests pass their
 * day pair directly, so they do not depend on the date lookup.
 */
#include "analysis/movers.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::storeOf;

TEST(PercentChange, RoundsTheRatioHalfToEven) {
    // Exact halves go to the even neighbour: 200 to 201 is 0.5% and gives 0, 200 to 203 is 1.5%
    // and gives 2, and 200 to 205 is 2.5% and gives 2 again. Falls mirror this. The step from 0.25
    // to 16383.75 checks that a result in the millions stays exact.
    const struct {
        float from, to;
        int change;
    } cases[] = {
        {20, 23, 15},       {20, 17, -15},
        {200, 201, 0},      {200, 203, 2},
        {200, 205, 2},      {200, 199, 0},
        {200, 197, -2},     {300, 1, -100},
        {1, 150, 14900},    {0.25f, 16383.75f, 6553400},
        {3, 4, 33},         {3, 5, 67},
        {40.5f, 40.75f, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentChange(c.from, c.to), c.change) << c.from << " -> " << c.to;
}

// Market dates of a store: consecutive weekdays ending on Friday 14 July 2006.
std::array<PackedDate, DayCount> weekdaysTo14July2006() {
    std::array<PackedDate, DayCount> dates{};
    CalendarDate date{2006, 7, 14};
    int weekday = 5; // Monday is 1
    for (int d = DayCount - 1; d >= 0; --d) {
        dates[d] = static_cast<PackedDate>(marketDateKey(date));
        // The date must move before `weekday` does, because both steps depend on the weekday of
        // the date just stored. From Monday 10 July the step is three days, to Friday 7 July; with
        // the lines swapped it would be one day, to a Sunday.
        date = daysEarlier(date, weekday == 1 ? 3 : 1);
        weekday = weekday == 1 ? 5 : weekday - 1;
    }
    return dates;
}

TEST(MoverDays, FindTheLatestDaysOnOrBeforeEachDate) {
    const auto dates = weekdaysTo14July2006();
    // The cases below name days by index, so the calendar is checked first and the test stops here
    // if it is off.
    ASSERT_EQ(dates[DayCount - 1], 3310);
    ASSERT_EQ(dates[DayCount - 6], marketDateKey({2006, 7, 7}));
    constexpr int L = DayCount - 1;
    // The finish is the latest stored day on or before `to`. The start is found the same way from
    // `from`, but is held to the day before the finish at the latest and to day 0 at the earliest.
    // Friday to Saturday finds day L for both dates, so the start drops to L - 1. A finish on day
    // 0 leaves no earlier day, hence no result.
    const struct {
        const char* label;
        CalendarDate from, to;
        std::optional<MoverDays> days;
    } cases[] = {
        {"Friday to Saturday", {2006, 7, 14}, {2006, 7, 15}, MoverDays{L - 1, L}},
        {"Saturday to Sunday: the last day and the one before",
         {2006, 7, 15},
         {2006, 7, 16},
         MoverDays{L - 1, L}},
        {"a week", {2006, 7, 7}, {2006, 7, 14}, MoverDays{L - 5, L}},
        {"weekend start takes the Friday before", {2006, 7, 9}, {2006, 7, 14}, MoverDays{L - 5, L}},
        {"start after finish still gives the day before",
         {2006, 7, 20},
         {2006, 7, 13},
         MoverDays{L - 2, L - 1}},
        {"start before the first stored day takes day 0",
         {1999, 1, 1},
         {2006, 7, 14},
         MoverDays{0, L}},
        {"finish on the second stored day", {1999, 1, 1}, {2003, 9, 2}, MoverDays{0, 1}},
        {"finish on the first stored day", {1999, 1, 1}, {2003, 9, 1}, std::nullopt},
        {"finish before the first stored day", {1999, 1, 1}, {1999, 6, 1}, std::nullopt},
    };
    // The first two stored days, for the cases at the start of the window.
    EXPECT_EQ(dates[0], marketDateKey({2003, 9, 1}));
    EXPECT_EQ(dates[1], marketDateKey({2003, 9, 2}));
    for (const auto& c : cases) {
        const auto days = moverDays(dates, marketDateKey(c.from), marketDateKey(c.to));
        // Once both sides agree on having a value, a filled `days` means `c.days` is filled too,
        // so both can be dereferenced below.
        ASSERT_EQ(days.has_value(), c.days.has_value()) << c.label;
        if (!days) continue;
        EXPECT_EQ(days->start, c.days->start) << c.label;
        EXPECT_EQ(days->finish, c.days->finish) << c.label;
    }
}

TEST(MoverDays, SecondStoredDayIsTheEarliestFinish) {
    std::array<PackedDate, DayCount> dates{};
    for (int d = 0; d < DayCount; ++d)
        dates[d] = static_cast<PackedDate>(1000 + d);
    EXPECT_FALSE(moverDays(dates, 0, 1000));
    const auto days = moverDays(dates, 0, 1001);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->start, 0);
    EXPECT_EQ(days->finish, 1);
}

PriceRow moveRow(double from, double to) {
    PriceRow row{};
    row[DayCount - 2] = cellOf(from);
    row[DayCount - 1] = cellOf(to);
    return row;
}

TEST(MoversScan, OrdersLargestFirstThenReverseNames) {
    // SAME moves by 0.5%, which rounds to 0 and puts it in neither list, and a price of 0 at
    // either end leaves a share out. The three shares at 12% come in reverse name order without
    // regard to case; by plain character codes Banana would come last. Fallers are shown without a
    // minus sign, largest fall first.
    const PriceStore store = storeOf(
        {
            {"DELISTED", moveRow(100, 150)},
            {"apple", moveRow(100, 112)},
            {"Banana", moveRow(100, 112)},
            {"cherry", moveRow(100, 112)},
            {"HUGE", moveRow(1, 150)},
            {"BIG", moveRow(1, 100.75)},
            {"FALL", moveRow(20, 17)},
            {"FALL2", moveRow(300, 1)},
            {"SAME", moveRow(200, 201)},
            {"NOSTART", moveRow(0, 150)},
            {"NOEND", moveRow(100, 0)},
        },
        1);
    const MoversLists lists =
        moversScan(store, {ShareScope::AllShares, 50}, {DayCount - 2, DayCount - 1});
    std::vector<std::string> risers, fallers;
    for (const Mover& m : lists.risers)
        risers.push_back(moverItemText(store, m));
    for (const Mover& m : lists.fallers)
        fallers.push_back(moverItemText(store, m));
    EXPECT_EQ(risers,
              (std::vector<std::string>{"HUGE      14900%", "BIG       9975%", "DELISTED  50%",
                                        "cherry    12%", "Banana    12%", "apple     12%"}));
    EXPECT_EQ(fallers, (std::vector<std::string>{"FALL2     100%", "FALL      15%"}));
}

TEST(MoversScan, SkipsSharesOutOfScope) {
    const PriceStore store = storeOf({{"PENNY", moveRow(10, 20)}, {"DEAR", moveRow(100, 200)}});
    const MoversLists lists =
        moversScan(store, {ShareScope::NowPenny, 50}, {DayCount - 2, DayCount - 1});
    ASSERT_EQ(lists.risers.size(), 1u);
    EXPECT_EQ(lists.risers[0].row, 0);
    EXPECT_EQ(lists.risers[0].percent, 100);
}

TEST(PeriodStart, CountsBackFromTheFinishingDate) {
    // Months and years keep the day number where they can and otherwise take the last day of the
    // target month: 31 May less a quarter is 29 February 2024. AsAbove gives no date of its own.
    const struct {
        MoverPeriod period;
        CalendarDate finish;
        std::optional<CalendarDate> start;
    } cases[] = {
        {MoverPeriod::AsAbove, {2024, 3, 31}, std::nullopt},
        {MoverPeriod::Day, {2024, 3, 1}, CalendarDate{2024, 2, 29}},
        {MoverPeriod::Week, {2024, 1, 3}, CalendarDate{2023, 12, 27}},
        {MoverPeriod::Month, {2023, 3, 31}, CalendarDate{2023, 2, 28}},
        {MoverPeriod::Month, {2024, 3, 31}, CalendarDate{2024, 2, 29}},
        {MoverPeriod::Quarter, {2024, 5, 31}, CalendarDate{2024, 2, 29}},
        {MoverPeriod::OneYear, {2024, 2, 29}, CalendarDate{2023, 2, 28}},
        {MoverPeriod::TwoYears, {2024, 7, 15}, CalendarDate{2022, 7, 15}},
        {MoverPeriod::ThreeYears, {2024, 1, 31}, CalendarDate{2021, 1, 31}},
    };
    for (const auto& c : cases) {
        const auto start = periodStart(c.finish, c.period);
        ASSERT_EQ(start.has_value(), c.start.has_value());
        if (start) {
            // The texts are indexed by the enum value, so they must stay in the order of
            // MoverPeriod.
            EXPECT_EQ(*start, *c.start) << moverPeriodTexts()[static_cast<int>(c.period)];
        }
    }
}

TEST(CalendarDate, KeysAndParsing) {
    EXPECT_EQ(marketDateKey({2006, 7, 14}), 3310);
    EXPECT_LT(marketDateKey({1999, 12, 31}), 0);
    EXPECT_EQ(parseIsoDate("2024-02-29"), (CalendarDate{2024, 2, 29}));
    // Only four, two and two digits joined by hyphens are accepted, and the date must exist.
    // "+024-01-01" has the right length, but its sign is not a digit.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "2024/01/01", "24-01-01",
                            "2024-01-01x", "", "2024-00-10", "+024-01-01"})
        EXPECT_FALSE(parseIsoDate(bad)) << bad;
}

} // namespace
} // namespace sv
