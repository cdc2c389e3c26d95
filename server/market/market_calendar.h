#pragma once

#include "dates/calendar_date.h"
#include "store/constants.h"

namespace sv::server {

// True on weekdays that are not one of the market's fixed holidays (New Year's Day,
// Christmas Day, Boxing Day and their weekday substitutes, the early May and late August
// bank holidays).
bool isMarketDay(const CalendarDate& date);

// Packed market date (year base 2000); the year must lie in 2000..2127.
PackedDate packMarketDate(const CalendarDate& date);
CalendarDate unpackMarketDate(PackedDate date);

// Today's date in the local time zone.
CalendarDate today();

} // namespace sv::server
