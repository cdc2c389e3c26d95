#pragma once

#include "store/price_store.h"
#include "store/scope.h"

#include <array>
#include <string>

namespace sv {

using MarketDates = std::array<PackedDate, DayCount>;

// What the graph, its title and the price strip show: one share's stored prices or the
// category average, copied with the market dates so that views can keep it as long as they
// need without holding on to the store.
struct ChartSubject {
    std::string name; // a NameWidth slot, or the category-average name
    bool categoryAverage = false;
    bool delisted = false;  // the share's row is one of the store's delisted rows
    PriceRow prices{};      // the share's cells (shares only)
    DailyAverage average{}; // the per-day values in pence (category average only)
    MarketDates dates{};
};

// Returns the share in the given row; a row outside the store gives a nameless share with no
// prices.
ChartSubject shareSubject(const PriceStore& store, int row);

// Returns the category average of the scope under its pseudo-share name.
ChartSubject categoryAverageSubject(const PriceStore& store, const DailyAverage& average,
                                    ShareScope scope);

} // namespace sv
