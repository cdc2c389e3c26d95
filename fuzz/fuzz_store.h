#pragma once

#include "store/packed.h"
#include "store/price_store.h"

#include <chrono>

namespace sv::fuzzing {

// The store that answers are merged into and portfolios valued against: two delisted shares
// (one of them without prices, so that a returning name meets both kinds) and six live
// ones priced on every day, the days consecutive calendar days ending on 14 July 2006.
inline PriceStore fuzzStore() {
    PriceStore store;
    for (const char* name :
         {"GONE", "EMPTY", "ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT"})
        store.appendShare(name);
    store.delistedCount = 2;
    for (int d = 700; d < 721; ++d)
        store.priceRows[0][d] = static_cast<PackedPrice>(40 + d % 3);
    for (int row = 2; row < store.shareCount(); ++row)
        for (int d = 0; d < DayCount; ++d)
            store.priceRows[row][d] = static_cast<PackedPrice>(100 * row + d % 50);
    using namespace std::chrono;
    const sys_days latest = sys_days(year(2006) / July / 14);
    for (int d = 0; d < DayCount; ++d) {
        const year_month_day day{latest - days(DayCount - 1 - d)};
        store.marketDates[d] = packDate(static_cast<int>(static_cast<unsigned>(day.day())),
                                        static_cast<int>(static_cast<unsigned>(day.month())),
                                        static_cast<int>(day.year()) - MarketYearBase);
    }
    return store;
}

} // namespace sv::fuzzing
