#pragma once

#include "backtest/settings_line.h"
#include "profit_search.h"

#include <string>
#include <vector>

namespace sv {

// Returns the lines a search adds to the results pane (Windows-1252): what was searched, the
// best pair or "Insufficient historical prices to find best.", and the separator. The
// subject is the share searched, the category average of a scope, or a Yahoo file.
std::vector<std::string> profitSearchReport(const ProfitSearch& search,
                                            const BacktestSettings& settings,
                                            const ReportSubject& subject);

} // namespace sv
