#pragma once

#include "analysis/calendar_date.h"
#include "cli_options.h"
#include "cli_output.h"
#include "store/price_store.h"

#include <string>
#include <vector>

namespace sv::cli {

// The commands of the tool, each turning its options into the lists the window would show
// for the same settings. Options missing take the window's defaults.

// Returns the options the command accepts; throws UsageError for an unknown command.
CommandOptions commandOptions(const std::string& command);

// Returns the lists of the command over the store; `today` stands for the window's default
// finishing day of the risers and fallers. Throws UsageError for a bad option value.
std::vector<OutputList> runCommand(const std::string& command, const Options& options,
                                   const PriceStore& store, CalendarDate today);

} // namespace sv::cli
