#pragma once

#include "cli_options.h"
#include "store/price_store.h"

#include <functional>
#include <string>
#include <vector>

namespace sv::cli {

// The optimise command: the search of every pair of average lengths that the Backtest page
// runs for "Optimise avg profit/trade" and "Optimise overall profit", on one share or
// category average of the share list, or on a Yahoo file.

// Returns the options the optimise command accepts.
CommandOptions optimiseOptions();

// Returns the search's report (Windows-1252), with --holdout the out-of-sample check's report,
// and then one line "a b value" for every pair searched, a ascending and then b ascending;
// with --map writes the map as a PNG file first. With --all returns the ranking of every
// share in scope instead (optimise_all.h).
// loadStore is called when the search needs the prices file. Throws UsageError for options
// that do not fit together or that a search refuses, and std::runtime_error when a Yahoo
// file cannot be read or the map cannot be written.
std::vector<std::string> optimiseCommand(const Options& options,
                                         const std::function<const PriceStore&()>& loadStore);

} // namespace sv::cli
