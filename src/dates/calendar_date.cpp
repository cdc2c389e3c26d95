/*
 * Converts, checks and shifts calendar dates. Month and day shifts and the validity test go
 * through std::chrono by way of toYmd() and fromYmd(), while the day count and its inverse use
 * plain integer arithmetic, on which weekday() rests. The shifts do not check their input, so
 * callers pass a date that isValidDate() accepts; parseIsoDate() returns only such dates.
 */
#include "dates/calendar_date.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace sv {

namespace chr = std::chrono;

namespace {

chr::year_month_day toYmd(CalendarDate date) {
    return {chr::year(date.year), chr::month(static_cast<unsigned>(date.month)),
            chr::day(static_cast<unsigned>(date.day))};
}

CalendarDate fromYmd(chr::year_month_day ymd) {
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool digitsToInt(std::string_view text, int& value) {
    // Checked first because from_chars would take a minus sign. Empty text passes this loop and
    // fails in from_chars.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

} // namespace

int marketDateKey(CalendarDate date) {
    // A day stays below 32 and day plus month part below 512, so the fields never overlap: 15
    // March 2024 gives 15 + 96 + 12288 = 12399.
    return date.day + 32 * date.month + 512 * (date.year - 2000);
}

bool isValidDate(CalendarDate date) {
    // The range tests come before toYmd(), since chrono's month and day are only sure to hold
    // values up to 255.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 &&
           toYmd(date).ok();
}

CalendarDate daysEarlier(CalendarDate date, int days) {
    return fromYmd(chr::year_month_day(chr::sys_days(toYmd(date)) - chr::days(days)));
}

CalendarDate monthsEarlier(CalendarDate date, int months) {
    const chr::year_month target =
        chr::year_month(toYmd(date).year(), toYmd(date).month()) - chr::months(months);
    const chr::day last =
        chr::year_month_day_last(target.year(), chr::month_day_last(target.month())).day();
    // Clamps to the target month: 31 March 2024 less 1 month has last = 29, so the day becomes 29.
    const chr::day day = std::min(chr::day(static_cast<unsigned>(date.day)), last);
    return fromYmd({target.year(), target.month(), day});
}

// Howard Hinnant's civil-date algorithms.
long daysFromCivil(CalendarDate date) {
    // Years are counted from March, which puts the leap day at the end. 1 March 2000 gives era 5
    // and doe 0, hence 730485 - 719468 = 11017.
    const long y = date.year - (date.month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years: y = -1 gives era -1 and
    // yoe 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (date.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate civilFromDays(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    // The corrections take out the leap days, so the last day of an era, 146096, gives 145999 /
    // 365 = 399 and not 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int weekday(CalendarDate date) {
    const long days = daysFromCivil(date); // 1 January 1970 was a Thursday
    // Adding 7 lifts a negative remainder, and 3 is Thursday's number: day -1 gives 9 % 7 = 2, a
    // Wednesday.
    return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDate date;
    if (!digitsToInt(text.substr(0, 4), date.year) || !digitsToInt(text.substr(5, 2), date.month) ||
        !digitsToInt(text.substr(8, 2), date.day) || !isValidDate(date))
        return std::nullopt;
    return date;
}

std::string isoText(CalendarDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

} // namespace sv
