#pragma once

#include "cli_options.h"
#include "store/price_store.h"

#include <functional>
#include <string>
#include <vector>

namespace sv::cli {

// The backtest command: the report the Backtest page writes for the same settings, on one
// share, on every share in scope, or on a Yahoo file.

// Returns the options the backtest command accepts.
CommandOptions backtestOptions();

// Returns the report lines (Windows-1252); with --stats, on one share or a Yahoo file, the
// run's statistics follow the report, closed by a separator. loadStore is called when the run needs
// the prices file. Throws UsageError for options that do not fit together or that a run refuses,
// and std::runtime_error when a Yahoo file cannot be read.
std::vector<std::string> backtestCommand(const Options& options,
                                         const std::function<const PriceStore&()>& loadStore);

} // namespace sv::cli
