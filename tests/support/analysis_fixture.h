#pragma once

#include "store/packed.h"
#include "store/price_store.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace sv::testing {

// Returns the cell of a price in pence (a multiple of a quarter penny); 0 gives no price.
inline PackedPrice cellOf(double pence) {
    return packQuarters(std::lround(pence * 4));
}

// Returns a row priced `before` on every day and then `tail` (oldest first) on the last days.
inline PriceRow rowEndingWith(std::initializer_list<double> tail, double before = 0) {
    PriceRow row;
    row.fill(cellOf(before));
    int day = DayCount - static_cast<int>(tail.size());
    for (double price : tail)
        row[static_cast<size_t>(day++)] = cellOf(price);
    return row;
}

// Returns a row priced `before` up to day `changeDay` - 1 and `after` from then on.
inline PriceRow stepRow(double before, double after, int changeDay) {
    PriceRow row;
    for (int d = 0; d < DayCount; ++d)
        row[static_cast<size_t>(d)] = cellOf(d < changeDay ? before : after);
    return row;
}

struct NamedRow {
    std::string name;
    PriceRow row;
};

// Returns a store of the rows in order, the first `delisted` of them delisted, with market
// date keys ascending by one per day from early 2020 (not all of them real calendar days).
inline PriceStore storeOf(const std::vector<NamedRow>& rows, int delisted = 0) {
    PriceStore store;
    for (const auto& [name, row] : rows) {
        store.appendShare(name);
        store.priceRows.back() = row;
    }
    store.delistedCount = delisted;
    for (int d = 0; d < DayCount; ++d)
        store.marketDates[static_cast<size_t>(d)] = static_cast<PackedDate>(20 * 512 + 32 + 1 + d);
    return store;
}

// Returns the trimmed names of the rows, for readable comparisons.
inline std::vector<std::string> namesOf(const PriceStore& store, const std::vector<int>& rows) {
    std::vector<std::string> names;
    for (int row : rows)
        names.emplace_back(trimmedName(store.shareName(row)));
    return names;
}

} // namespace sv::testing
