#pragma once

#include "store/scope.h"

#include <vector>

namespace sv {

// Settings of the Highs & Lows page.
struct HighLowSettings {
    int withinPercent = 0; // how close to the high or low, in per cent (0-60 on the page)
    int months = 12;       // months searched back (1-36)
};

struct HighLowRows {
    std::vector<int> highs; // rows in scan order (last row first)
    std::vector<int> lows;
};

// Returns the first day of the window searched for highs and lows: months * DayCount div 36
// days before the last day, or day 0 when that reaches further back.
int highLowWindowStart(int months);

// Returns the shares in scope with a price on the last day whose last price is within the
// tolerance of the lowest (Lows) or else of the highest (Highs) price of the window, by
// relative distance; a share at least as close to its low as to its high counts as a low.
// Days without a price are ignored. Delisted shares are examined like any other.
HighLowRows highLowScan(const PriceStore& store, const ScopeSettings& scope,
                        const HighLowSettings& settings);

} // namespace sv
