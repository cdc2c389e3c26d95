#pragma once

#include "store/constants.h"

#include <optional>
#include <string>
#include <string_view>

namespace sv::server {

// A calendar date (proleptic Gregorian).
struct CivilDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    auto operator<=>(const CivilDate&) const = default;
};

// Days since 1 January 1970 (negative before).
long daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(long days);

// 0 = Monday .. 6 = Sunday.
int weekday(const CivilDate& date);

// True on weekdays that are not one of the market's fixed holidays (New Year's Day,
// Christmas Day, Boxing Day and their weekday substitutes, the early May and late August
// bank holidays).
bool isMarketDay(const CivilDate& date);

// Returns the date from "YYYY-MM-DD", or nothing when the text is not a real date.
std::optional<CivilDate> parseIsoDate(std::string_view text);
std::string isoText(const CivilDate& date);

// Packed market date (year base 2000); the year must lie in 2000..2127.
PackedDate packMarketDate(const CivilDate& date);
CivilDate unpackMarketDate(PackedDate date);

// Today's date in the local time zone.
CivilDate today();

} // namespace sv::server
