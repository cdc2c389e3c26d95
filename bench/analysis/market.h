#pragma once

#include "dates/calendar_date.h"
#include "store/price_store.h"

#include <algorithm>
#include <random>
#include <string>

namespace sv::bench {

// Returns a seeded market of random walks in quarter pence: most shares priced from the
// first stored day, some listed later, a few gaps, 2% delisted; market days on weekdays up
// to Friday 14 June 2024.
inline PriceStore makeMarket(int shares) {
    std::mt19937 random(42);
    PriceStore store;
    for (int i = 0; i < shares; ++i) {
        store.appendShare("S" + std::to_string(i));
        PriceRow& row = store.priceRows.back();
        const int first = i % 10 == 0 ? static_cast<int>(random() % DayCount) : 0;
        int quarters = 4 * (2 + static_cast<int>(random() % 1500));
        for (int d = first; d < DayCount; ++d) {
            quarters = std::max(1, quarters + static_cast<int>(random() % 13) - 6);
            const bool gap = random() % 100 == 0;
            row[static_cast<size_t>(d)] =
                gap ? 0 : static_cast<PackedPrice>((quarters / 4) | ((quarters % 4) << 14));
        }
    }
    store.delistedCount = shares / 50;
    for (int i = 0; i < store.delistedCount; ++i)
        std::fill(store.priceRows[static_cast<size_t>(i)].end() - 20,
                  store.priceRows[static_cast<size_t>(i)].end(), PackedPrice{0});
    CalendarDate date{2024, 6, 14};
    for (int d = DayCount - 1; d >= 0; --d) {
        store.marketDates[static_cast<size_t>(d)] = static_cast<PackedDate>(marketDateKey(date));
        date = daysEarlier(date, (DayCount - 1 - d) % 5 == 4 ? 3 : 1);
    }
    return store;
}

} // namespace sv::bench
