/*
 * Converts, checks and shifts calendar dates by way of the chrono calendar types. Callers pass
 * real dates to the shifting functions; parseIsoDate returns only dates that isValidDate accepts.
 */
#include "calendar_date.h"

#include <algorithm>
#include <charconv>
#include <chrono>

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
    // from_chars would take a leading minus sign and stop quietly at a stray letter, so anything
    // but digits is refused first.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

} // namespace

int marketDateKey(CalendarDate date) {
    // Day stays below 32 and 32 * month + day below 512, so the parts never overlap: 15 March 2024
    // gives 15 + 96 + 12288 = 12399.
    return date.day + 32 * date.month + 512 * (date.year - 2000);
}

bool isValidDate(CalendarDate date) {
    // The ranges are tested first because chrono's month and day hold only small values and a
    // large number might not survive the conversion.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 &&
           toYmd(date).ok();
}

CalendarDate daysEarlier(CalendarDate date, int days) {
    return fromYmd(chr::year_month_day(chr::sys_days(toYmd(date)) - chr::days(days)));
}

CalendarDate monthsEarlier(CalendarDate date, int months) {
    // Year and month are shifted without the day, then the day is cut to fit: 31 January 2024 less
    // 2 months targets November 2023 and gives the 30th.
    const chr::year_month target =
        chr::year_month(toYmd(date).year(), toYmd(date).month()) - chr::months(months);
    const chr::day last =
        chr::year_month_day_last(target.year(), chr::month_day_last(target.month())).day();
    const chr::day day = std::min(chr::day(static_cast<unsigned>(date.day)), last);
    return fromYmd({target.year(), target.month(), day});
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDate date;
    if (!digitsToInt(text.substr(0, 4), date.year) || !digitsToInt(text.substr(5, 2), date.month) ||
        !digitsToInt(text.substr(8, 2), date.day) || !isValidDate(date))
        return std::nullopt;
    return date;
}

} // namespace sv
