#pragma once

#include "store/price_store.h"

#include <string>
#include <vector>

namespace sv::testing {

// Returns a store with the given names; row i is priced (i + 1) pence on every day and the
// dates count up from 1 January 2020 in packed form.
inline PriceStore makeStore(const std::vector<std::string>& names, int delisted = 0) {
    PriceStore store;
    for (std::size_t i = 0; i < names.size(); ++i) {
        store.appendShare(names[i]);
        store.priceRows.back().fill(static_cast<PackedPrice>(i + 1));
    }
    store.delistedCount = delisted;
    for (int d = 0; d < DayCount; ++d)
        store.marketDates[d] = static_cast<PackedDate>(20 * 512 + 32 + 1 + d);
    return store;
}

} // namespace sv::testing
