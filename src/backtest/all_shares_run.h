#pragma once

#include "backtest_report.h"
#include "store/price_store.h"
#include "store/scope.h"

#include <functional>
#include <string>
#include <vector>

namespace sv {

// Called before each share of a run over every share in scope with the share's place in the
// share list (0 .. count - 1, the category average not counted), the count and the share's
// name slot. Returning false cancels the run before that share.
using BacktestProgress = std::function<bool(int index, int count, const std::string& shareName)>;

// What a run over every share in scope gives, finished or cancelled.
struct AllSharesRun {
    std::vector<std::string> lines; // the whole report
    AllSharesCounters counters;
    int sharesRun = 0;
    int shareCount = 0;
    bool cancelled = false;
};

// Runs the settings over every share in scope, in the order of the share list, each share as
// the window runs it when that list item is selected: the store row the name finds first,
// with the graph of the settings' months. With details every share's report is written
// before the summary. A cancelled run keeps the shares already run. Throws
// std::invalid_argument for settings a run refuses.
AllSharesRun backtestAllShares(const PriceStore& store, const ScopeSettings& scope,
                               const BacktestSettings& settings, bool details,
                               const BacktestProgress& progress = {});

} // namespace sv
