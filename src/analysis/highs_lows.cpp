#include "highs_lows.h"

#include "store/packed.h"

#include <algorithm>
#include <cstdint>

namespace sv {

int highLowWindowStart(int months) {
    const int window = months * DayCount / 36;
    return std::max(0, DayCount - window - 1);
}

namespace {

// A cell's price in quarter pence: the bits rotated so that the quarters come last. Order and
// value are those of unpackPrice (quarters / 4 is exact in a float), and 0 stays 0.
inline std::uint16_t quartersOf(PackedPrice cell) {
    return static_cast<std::uint16_t>((cell << 2) | (cell >> 14));
}

// The highest and lowest priced cell of days start .. last - 1 with the last price, in quarter
// pence. Sixteen-bit integers without branches, so that the compiler runs many cells to an
// instruction; an empty cell is 0, which is never the highest, and less one it wraps to the
// greatest value, which is never the lowest.
struct QuarterRange {
    unsigned high;
    unsigned low;
};

QuarterRange quarterRange(const PriceRow& row, int start, int last) {
    std::uint16_t high = quartersOf(row[static_cast<size_t>(last)]);
    std::uint16_t lowLessOne = static_cast<std::uint16_t>(high - 1);
    for (int d = start; d < last; ++d) {
        const std::uint16_t q = quartersOf(row[static_cast<size_t>(d)]);
        high = std::max(high, q);
        lowLessOne = std::min(lowLessOne, static_cast<std::uint16_t>(q - 1));
    }
    return {high, lowLessOne + 1u};
}

} // namespace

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
        const QuarterRange range = quarterRange(row, start, last);
        const float high = static_cast<float>(range.high) / 4.0f;
        const float low = static_cast<float>(range.low) / 4.0f;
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
