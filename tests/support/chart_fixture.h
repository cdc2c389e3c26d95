#pragma once

#include "chart/chart_subject.h"
#include "store/packed.h"

#include <chrono>
#include <functional>
#include <vector>

namespace sv::testing {

// Returns DayCount weekdays from the given date on, in packed form.
inline MarketDates weekdaysFrom(std::chrono::year_month_day first) {
    using namespace std::chrono;
    MarketDates dates{};
    sys_days day{first};
    for (int d = 0; d < DayCount; ++day) {
        const weekday w{day};
        if (w == Saturday || w == Sunday) continue;
        const year_month_day ymd{day};
        dates[d++] =
            packDate(static_cast<int>(unsigned(ymd.day())), static_cast<int>(unsigned(ymd.month())),
                     int(ymd.year()) - MarketYearBase);
    }
    return dates;
}

// Returns dates whose months last the given numbers of market days, counted back from the
// latest day (the last length is the latest month); earlier days fall in the month before
// the first length's. Months cycle through the year; the day of the month counts from 1.
inline MarketDates monthsOfLengths(const std::vector<int>& lengths) {
    MarketDates dates{};
    int day = DayCount;
    int month = 12;
    for (auto it = lengths.rbegin(); it != lengths.rend(); ++it) {
        for (int i = *it; i > 0 && day > 0; --i)
            dates[--day] = packDate(i, month, 10);
        month = month == 1 ? 12 : month - 1;
    }
    while (day > 0)
        dates[--day] = packDate(1, month, 10);
    return dates;
}

// Returns a share whose cell on day d is price(d), dated by weekdays from 2 January 2004.
inline ChartSubject shareOf(const std::function<PackedPrice(int)>& price, bool delisted = false) {
    ChartSubject subject;
    subject.name = "ACME     ";
    subject.delisted = delisted;
    for (int d = 0; d < DayCount; ++d)
        subject.prices[d] = price(d);
    subject.dates = weekdaysFrom(std::chrono::year{2004} / 1 / 2);
    return subject;
}

// Returns the category average whose value on day d is value(d).
inline ChartSubject averageOf(const std::function<float(int)>& value) {
    ChartSubject subject;
    subject.name = "AllShareAvg";
    subject.categoryAverage = true;
    for (int d = 0; d < DayCount; ++d)
        subject.average[d] = value(d);
    subject.dates = weekdaysFrom(std::chrono::year{2004} / 1 / 2);
    return subject;
}

// Packs whole pence and quarters into a cell.
inline PackedPrice pence(int whole, int quarters = 0) {
    return static_cast<PackedPrice>(whole | (quarters << 14));
}

} // namespace sv::testing
