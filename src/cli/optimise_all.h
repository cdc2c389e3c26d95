#pragma once

#include "backtest/backtest_settings.h"
#include "cli_options.h"
#include "store/price_store.h"
#include "store/scope.h"

#include <optional>
#include <string>
#include <vector>

namespace sv::cli {

// optimise --all: the ranking of every share in scope by its best pair of lengths, as the
// Backtest page's Rank all shares finds it, on every core.

// Throws UsageError for the options that pick one series (--share, --yahoo) or draw one
// search (--map), which --all cannot take.
void refuseSingleSearchOptions(const Options& options);

// Returns one line per share in scope, in the share list's order: "NAME a b value trades",
// with the out-of-sample value and trades after them when a holdout is given (Windows-1252).
std::vector<std::string> optimiseAllShares(const PriceStore& store, const ScopeSettings& scope,
                                           const BacktestSettings& settings,
                                           std::optional<double> holdout);

} // namespace sv::cli
