#include "market_calendar.h"

#include "platform/civil_time.h"
#include "store/packed.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace sv::server {

// Howard Hinnant's civil-date algorithms.
long daysFromCivil(const CivilDate& date) {
    const long y = date.year - (date.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (date.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int weekday(const CivilDate& date) {
    const long days = daysFromCivil(date); // 1 January 1970 was a Thursday
    return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

namespace {

bool isFirstMondayOfMay(const CivilDate& d) { return d.month == 5 && d.day <= 7 && weekday(d) == 0; }
bool isLastMondayOfAugust(const CivilDate& d) { return d.month == 8 && d.day >= 25 && weekday(d) == 0; }

// New Year's Day, Christmas and Boxing Day move to the next weekdays when they fall on a
// weekend.
bool isFixedHoliday(const CivilDate& d) {
    const int wd = weekday(d);
    if (d.month == 1) return d.day == 1 || (wd == 0 && (d.day == 2 || d.day == 3));
    if (d.month != 12) return false;
    if (d.day == 25 || d.day == 26) return true;
    return (d.day == 27 || d.day == 28) && (wd == 0 || wd == 1);
}

} // namespace

bool isMarketDay(const CivilDate& date) {
    return weekday(date) < 5 && !isFixedHoliday(date) && !isFirstMondayOfMay(date) &&
           !isLastMondayOfAugust(date);
}

std::optional<CivilDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CivilDate date;
    auto number = [&](std::size_t at, std::size_t length, int& out) {
        const char* first = text.data() + at;
        const auto result = std::from_chars(first, first + length, out);
        return result.ec == std::errc() && result.ptr == first + length;
    };
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day))
        return std::nullopt;
    if (date.month < 1 || date.month > 12 || date.day < 1) return std::nullopt;
    if (civilFromDays(daysFromCivil(date)) != date) return std::nullopt;
    return date;
}

std::string isoText(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

PackedDate packMarketDate(const CivilDate& date) {
    return packDate(date.day, date.month, date.year - MarketYearBase);
}

CivilDate unpackMarketDate(PackedDate date) {
    const DateParts p = unpackDate(date);
    return {p.yearField + MarketYearBase, p.month, p.day};
}

CivilDate today() {
    const std::tm local = platform::localTime(std::time(nullptr));
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace sv::server
