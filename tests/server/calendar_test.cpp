/*
 * Checks the date arithmetic beneath the market: counting days from 1970, weekdays, which dates
 * the market opens on, and turning dates to and from text and their packed number. Known dates
 * serve as fixed points.
 */
#include "market/market_calendar.h"

#include <gtest/gtest.h>

namespace sv::server {
namespace {

// Weekdays count from Monday as 0, so Tuesday is 1 and Friday 4. The round trip uses 29 February,
// where a leap year slip would show.
TEST(Calendar, CivilDaysRoundTripAndWeekdays) {
    EXPECT_EQ(daysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(civilFromDays(daysFromCivil({2024, 2, 29})), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(weekday({2026, 12, 15}), 1); // a Tuesday
    EXPECT_EQ(weekday({2006, 7, 14}), 4);  // a Friday
}

struct MarketDayCase {
    CalendarDate date;
    bool open;
    const char* why;
};

// A holiday on a Saturday moves to the Monday: 26 December 2026 closes the 28th, and 1 January
// 2022 closes the 3rd.
TEST(Calendar, MarketDaysSkipWeekendsAndHolidays) {
    const MarketDayCase cases[] = {
        {{2026, 12, 15}, true, "ordinary Tuesday"},
        {{2026, 12, 19}, false, "Saturday"},
        {{2026, 12, 25}, false, "Christmas"},
        {{2026, 12, 28}, false, "Boxing Day falls on Saturday, Monday is off"},
        {{2027, 1, 1}, false, "New Year's Day"},
        {{2022, 1, 3}, false, "New Year's Day fell on Saturday"},
        {{2026, 5, 4}, false, "first Monday of May"},
        {{2026, 5, 11}, true, "second Monday of May"},
        {{2026, 8, 31}, false, "last Monday of August"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isMarketDay(c.date), c.open) << c.why;
}

// Both shape and date must hold: 2023 has no 29 February, and a month of one digit is refused
// although its value is fine.
TEST(Calendar, ParsesOnlyRealIsoDates) {
    EXPECT_EQ(parseIsoDate("2006-07-14"), (CalendarDate{2006, 7, 14}));
    for (const char* bad : {"2023-02-29", "2023-13-01", "2023-1-01", "20230101", "2023-01-0x", ""})
        EXPECT_FALSE(parseIsoDate(bad)) << bad;
    EXPECT_EQ(packMarketDate({2006, 7, 14}), 3310);
    EXPECT_EQ(unpackMarketDate(3310), (CalendarDate{2006, 7, 14}));
}

} // namespace
} // namespace sv::server
