#pragma once

#include "cli_options.h"

#include <optional>

namespace sv::cli {

// The options of the research tools that the backtest and optimise commands add to a run.

// Returns --holdout, the part of the graph window an optimisation is checked on.
OptionSpec holdoutOption();

// Returns --holdout as a fraction strictly between 0 and 1 (a decimal number such as 0.25 or
// .5, with a point whatever the locale), or nothing when it is absent; throws UsageError for
// anything else.
std::optional<double> holdoutFrom(const Options& options);

// Throws UsageError naming the first of the options that was given with `option`.
void refuseWith(const Options& options, const std::string& option,
                std::initializer_list<const char*> others);

} // namespace sv::cli
