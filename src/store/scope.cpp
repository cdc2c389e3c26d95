#include "scope.h"

#include "packed.h"

#include <algorithm>

namespace sv {

const std::array<const char*, ShareScopeCount>& scopeItemTexts() {
    static const std::array<const char*, ShareScopeCount> texts = {"All shares",  "Always a penny",
                                                                   "Now a penny", "Never a penny",
                                                                   "Was a penny", "Not penny now"};
    return texts;
}

std::string allAvgStr(ShareScope scope) {
    static const std::array<const char*, ShareScopeCount> names = {
        "AllShareAvg", "AlwaysPenAv", "NowPennyAvg", "NeverPenAvg", "WasPennyAvg", "NotPennyAvg"};
    return names[static_cast<std::size_t>(scope)];
}

bool neverPenny(const PriceRow& row, int pennyThreshold) {
    return std::none_of(row.rbegin(), row.rend(), [&](PackedPrice cell) {
        return cell != 0 && wholePence(cell) < pennyThreshold;
    });
}

bool inScope(const PriceRow& row, const ScopeSettings& settings) {
    const int threshold = settings.pennyThreshold;
    const PackedPrice last = row[DayCount - 1];
    switch (settings.scope) {
    case ShareScope::AllShares:
        return true;
    case ShareScope::AlwaysPenny: // empty cells count as below the threshold
        return std::none_of(row.rbegin(), row.rend(),
                            [&](PackedPrice cell) { return wholePence(cell) >= threshold; });
    case ShareScope::NowPenny:
        return last != 0 && wholePence(last) < threshold;
    case ShareScope::NeverPenny:
        return neverPenny(row, threshold);
    case ShareScope::WasPenny:
        return wholePence(last) >= threshold && !neverPenny(row, threshold);
    case ShareScope::NotPennyNow:
        return wholePence(last) >= threshold;
    }
    return false;
}

std::vector<int> rowsInScope(const PriceStore& store, const ScopeSettings& settings) {
    std::vector<int> rows;
    for (int row = 0; row < store.shareCount(); ++row)
        if (inScope(store.priceRows[static_cast<std::size_t>(row)], settings)) rows.push_back(row);
    return rows;
}

DailyAverage averageOfRows(const PriceStore& store, const std::vector<int>& rows) {
    DailyAverage sum{};
    if (rows.empty()) return sum;
    for (const int row : rows) {
        const PriceRow& cells = store.priceRows[static_cast<std::size_t>(row)];
        for (int d = 0; d < DayCount; ++d)
            sum[d] += unpackPrice(cells[d]);
    }
    // Divide as a float, as the sums are floats: the average is a 32-bit value throughout.
    const float divisor = static_cast<float>(rows.size());
    for (float& value : sum)
        value /= divisor;
    return sum;
}

DailyAverage categoryAverage(const PriceStore& store, const ScopeSettings& settings) {
    return averageOfRows(store, rowsInScope(store, settings));
}

} // namespace sv
