#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// A calendar date as the date pickers hold it.
struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const CalendarDate&) const = default;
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

// Returns "YYYY-MM-DD" parsed, or nothing when the text is not exactly a real date in that form.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

} // namespace sv
