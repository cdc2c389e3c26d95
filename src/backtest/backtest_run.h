#pragma once

#include "backtest/yahoo/yahoo_file.h"
#include "backtest_report.h"
#include "chart/chart_subject.h"

#include <string>
#include <vector>

namespace sv {

// A finished run on one series: the trades and totals, and the report the results pane shows.
struct BacktestRun {
    BacktestResult result;
    std::vector<std::string> lines;
};

// Returns the run on a share's stored prices over the settings' months, as the graph shows
// them with the settings' averages. Throws std::invalid_argument with the text of
// backtestSettingsError for settings a run refuses.
BacktestRun backtestShare(const ChartSubject& share, const BacktestSettings& settings);

// Returns the run on a Yahoo file's series with the settings' averages (their computation
// fills the series' averages, which is why the data is taken whole: it serves one run). The
// months are not used. Throws as backtestShare does.
BacktestRun backtestYahoo(YahooData data, const BacktestSettings& settings);

} // namespace sv
