#pragma once

#include "backtest_settings.h"
#include "settings_line.h"
#include "simulator.h"

#include <string>
#include <vector>

namespace sv {

// The texts of the results pane, as Windows-1252 lines without line ends ("" is an empty
// line); the window, the command-line tool and the tests all take them from here.

// The 67 "-" that end every report.
const std::string& reportSeparator();

// Returns the trade section of a report: the heading, one line per trade, the summary or
// "No trades possible.", and the separator.
std::vector<std::string> tradeReport(const BacktestResult& result,
                                     const BacktestSettings& settings);

// Returns the whole report of one run: the settings line naming the subject, then the trade
// section.
std::vector<std::string> backtestReport(const BacktestResult& result,
                                        const BacktestSettings& settings,
                                        const ReportSubject& subject);

// The counters of a run over every share in scope; only shares with a trade count.
struct AllSharesCounters {
    int totalTrades = 0;
    int sharesTraded = 0;
    int profitableShares = 0;
    long long profitSum = 0; // the shares' profits in whole percent
};

// Adds one share's run to the counters.
void countShare(AllSharesCounters& counters, SimulationOutcome outcome);

// Returns the summary of a run over every share in scope and its separator. A run cancelled
// after `sharesRun` of `shareCount` shares says so on the line before the separator.
std::vector<std::string> allSharesSummary(const AllSharesCounters& counters, bool cancelled,
                                          int sharesRun, int shareCount);

} // namespace sv
