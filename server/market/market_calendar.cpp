/*
 * Decides which dates are market days from weekday and holiday rules alone, with no table of
 * years, and converts between calendar dates and packed dates.
 */
#include "market_calendar.h"

#include "platform/civil_time.h"
#include "store/packed.h"

#include <ctime>

namespace sv::server {

namespace {

// Weekday 0 is Monday. The first one of a month falls on day 1 to 7, and the last one of August on
// day 25 to 31.
bool isFirstMondayOfMay(const CalendarDate& d) {
    return d.month == 5 && d.day <= 7 && weekday(d) == 0;
}
bool isLastMondayOfAugust(const CalendarDate& d) {
    return d.month == 8 && d.day >= 25 && weekday(d) == 0;
}

// New Year's Day, Christmas and Boxing Day move to the next weekdays when they fall on a
// weekend.
bool isFixedHoliday(const CalendarDate& d) {
    const int wd = weekday(d);
    // When 1 January is a Saturday, Monday the 3rd is the holiday; when it is a Sunday, Monday the
    // 2nd.
    if (d.month == 1) return d.day == 1 || (wd == 0 && (d.day == 2 || d.day == 3));
    if (d.month != 12) return false;
    if (d.day == 25 || d.day == 26) return true;
    // With Christmas on a Saturday, both Monday the 27th and Tuesday the 28th are free; with
    // Christmas on a Sunday, Tuesday the 27th.
    return (d.day == 27 || d.day == 28) && (wd == 0 || wd == 1);
}

} // namespace

bool isMarketDay(const CalendarDate& date) {
    return weekday(date) < 5 && !isFixedHoliday(date) && !isFirstMondayOfMay(date) &&
           !isLastMondayOfAugust(date);
}

PackedDate packMarketDate(const CalendarDate& date) {
    return packDate(date.day, date.month, date.year - MarketYearBase);
}

CalendarDate unpackMarketDate(PackedDate date) {
    const DateParts p = unpackDate(date);
    return {p.yearField + MarketYearBase, p.month, p.day};
}

CalendarDate today() {
    const std::tm local = platform::localTime(std::time(nullptr));
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace sv::server
