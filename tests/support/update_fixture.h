#pragma once

#include "store/packed.h"
#include "store/price_store.h"
#include "update/day_merge.h"
#include "update/price_answer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace sv::testing {

// Day index of the first cell that the fixture prices for its live shares.
inline constexpr int FirstPricedDay = DayCount - 10;

inline std::chrono::sys_days calendarDay(PackedDate date) {
    const DateParts p = unpackDate(date);
    using namespace std::chrono;
    return sys_days(year(MarketYearBase + p.yearField) / month(static_cast<unsigned>(p.month)) /
                    day(static_cast<unsigned>(p.day)));
}

// Returns the date `days` calendar days after the given one.
inline PackedDate daysAfter(PackedDate date, int days) {
    const std::chrono::year_month_day ymd{calendarDay(date) + std::chrono::days(days)};
    return packDate(static_cast<int>(static_cast<unsigned>(ymd.day())),
                    static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(ymd.year()) - MarketYearBase);
}

// The latest day the fixture holds: 14 July 2006.
inline PackedDate latestHeld() {
    return packDate(14, 7, 6);
}

// Delisted GONE (40p on day 700, 41p on 719, 42p on 720) and EMPTY (no price at all), then live
// ALPHA, BRAVO, CHARLIE, DELTA priced 100 * (k + 1) + (d - FirstPricedDay) pence on each of
// the last ten days d. Market days are consecutive calendar days ending on latestHeld().
inline PriceStore fixtureStore() {
    PriceStore store;
    for (const char* name : {"GONE", "EMPTY", "ALPHA", "BRAVO", "CHARLIE", "DELTA"})
        store.appendShare(name);
    store.delistedCount = 2;
    store.priceRows[0][700] = 40;
    store.priceRows[0][719] = 41;
    store.priceRows[0][720] = 42;
    for (int k = 0; k < 4; ++k)
        for (int d = FirstPricedDay; d < DayCount; ++d)
            store.priceRows[2 + k][d] =
                static_cast<PackedPrice>(100 * (k + 1) + d - FirstPricedDay);
    for (int d = 0; d < DayCount; ++d)
        store.marketDates[d] = daysAfter(latestHeld(), d - (DayCount - 1));
    return store;
}

// Returns the trimmed names of rows first .. last-1.
inline std::vector<std::string> namesOf(const PriceStore& store, int first, int last) {
    std::vector<std::string> names;
    for (int row = first; row < last; ++row)
        names.emplace_back(trimmedName(store.shareName(row)));
    return names;
}
inline std::vector<std::string> delistedNames(const PriceStore& store) {
    return namesOf(store, 0, store.delistedCount);
}
inline std::vector<std::string> liveNames(const PriceStore& store) {
    return namesOf(store, store.delistedCount, store.shareCount());
}

// Returns count prices first, first + 1, ...
inline std::vector<PackedPrice> pricesFrom(int first, int count) {
    std::vector<PackedPrice> prices;
    for (int k = 0; k < count; ++k)
        prices.push_back(static_cast<PackedPrice>(first + k));
    return prices;
}

// Returns an answer with one day per content, the first on the day after the store's latest.
inline PriceAnswer answerOf(const PriceStore& store, const std::vector<DayContent>& days) {
    PriceAnswer answer;
    answer.newDayCount = static_cast<int>(days.size());
    for (std::size_t k = 0; k < days.size(); ++k)
        answer.days.push_back({daysAfter(store.marketDates[DayCount - 1], static_cast<int>(k) + 1),
                               compressDayBlock(encodeDayContent(days[k]))});
    return answer;
}

inline void expectSameStore(const PriceStore& actual, const PriceStore& expected) {
    EXPECT_EQ(actual.shareNames, expected.shareNames);
    EXPECT_EQ(actual.delistedCount, expected.delistedCount);
    EXPECT_EQ(actual.marketDates, expected.marketDates);
    EXPECT_TRUE(actual.priceRows == expected.priceRows) << "price rows differ";
}

} // namespace sv::testing
