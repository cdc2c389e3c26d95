#include "highs_lows.h"

#include "store/packed.h"

#include <algorithm>

namespace sv {

int highLowWindowStart(int months) {
    const int window = months * DayCount / 36;
    return std::max(0, DayCount - window - 1);
}

HighLowRows highLowScan(const PriceStore& store, const ScopeSettings& scope,
                        const HighLowSettings& settings) {
    using Extended = long double;
    constexpr int last = DayCount - 1;
    const auto tolerance = static_cast<float>(Extended(settings.withinPercent) / Extended(100));
    const int start = highLowWindowStart(settings.months);
    HighLowRows rows;
    for (int i = store.shareCount() - 1; i >= 0; --i) {
        const PriceRow& row = store.priceRows[static_cast<size_t>(i)];
        if (row[last] == 0 || !inScope(row, scope)) continue;
        const float price = unpackPrice(row[last]);
        float high = price;
        float low = price;
        for (int d = start; d < last; ++d) {
            if (row[static_cast<size_t>(d)] == 0) continue;
            const float x = unpackPrice(row[static_cast<size_t>(d)]);
            high = std::max(high, x);
            low = std::min(low, x);
        }
        const auto belowHigh = static_cast<float>(Extended(1) - Extended(price) / Extended(high));
        const auto aboveLow = static_cast<float>(Extended(price) / Extended(low) - Extended(1));
        if (aboveLow <= tolerance && aboveLow <= belowHigh)
            rows.lows.push_back(i);
        else if (belowHigh <= tolerance)
            rows.highs.push_back(i);
    }
    return rows;
}

} // namespace sv
