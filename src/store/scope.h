#pragma once

#include "price_store.h"

#include <array>
#include <string>
#include <vector>

namespace sv {

// Categories of shares by how their price stands and stood against the penny threshold,
// in the order of the scope list.
enum class ShareScope : int {
    AllShares = 0,
    AlwaysPenny = 1,
    NowPenny = 2,
    NeverPenny = 3,
    WasPenny = 4,
    NotPennyNow = 5,
};
inline constexpr int ShareScopeCount = 6;

struct ScopeSettings {
    ShareScope scope = ShareScope::AllShares;
    int pennyThreshold = 50; // whole pence, 1..999
};

// Returns the item texts of the scope list, in category order.
const std::array<const char*, ShareScopeCount>& scopeItemTexts();

// Returns the eleven-character name of the category-average pseudo-share ("AllShareAvg").
std::string allAvgStr(ShareScope scope);

// True when no priced day of the row is below the threshold (an unpriced row passes).
bool neverPenny(const PriceRow& row, int pennyThreshold);

// The scope test every share list applies; prices are compared in whole pence only.
bool inScope(const PriceRow& row, const ScopeSettings& settings);

using DailyAverage = std::array<float, DayCount>;

// Returns the rows in scope, in row order.
std::vector<int> rowsInScope(const PriceStore& store, const ScopeSettings& settings);

// Returns, per market day, the mean price in pence of the given rows (unpriced days count
// as 0); no rows give all zeros.
DailyAverage averageOfRows(const PriceStore& store, const std::vector<int>& rows);

// Returns, per market day, the mean price in pence of the rows in scope (delisted rows
// included, unpriced days counting as 0). An empty scope gives all zeros.
DailyAverage categoryAverage(const PriceStore& store, const ScopeSettings& settings);

} // namespace sv
