#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// A day of the proleptic Gregorian calendar, as the date pickers, the command lines and the
// price server's market hold it.
struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    auto operator<=>(const CalendarDate&) const = default;
};

// Returns the date as a market-day key, day + 32 * month + 512 * (year - 2000): the form the
// market dates are stored in, so larger keys are later dates. Kept as a plain int, so that a
// date outside 2000-2127 compares as earlier or later than every stored day instead of
// wrapping around.
int marketDateKey(CalendarDate date);

// True when the fields name a real day of the Gregorian calendar.
bool isValidDate(CalendarDate date);

// Returns the date the given number of calendar days earlier.
CalendarDate daysEarlier(CalendarDate date, int days);

// Returns the same day of the month the given number of months earlier, or the last day of
// that month when it is shorter (31 March less 1 month gives the end of February).
CalendarDate monthsEarlier(CalendarDate date, int months);

// Days since 1 January 1970 (negative before), and back.
long daysFromCivil(CalendarDate date);
CalendarDate civilFromDays(long days);

// 0 = Monday .. 6 = Sunday.
int weekday(CalendarDate date);

// Returns "YYYY-MM-DD" parsed, or nothing when the text is not exactly a real date in that form.
std::optional<CalendarDate> parseIsoDate(std::string_view text);
// The date as "YYYY-MM-DD".
std::string isoText(CalendarDate date);

} // namespace sv
