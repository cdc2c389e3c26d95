#pragma once

#include "backtest_settings.h"
#include "chart/chart_subject.h"
#include "chart/graph_model.h"
#include "simulator.h"

#include <span>
#include <string>
#include <vector>

namespace sv {

// Figures of one finished run, measured over the days the rule watched: from its start day
// to the last day of the series. Capital and winnings change only on the day a trade settles,
// as the run's total does; a position still open after the last day counts nowhere.
struct BacktestStatistics {
    bool spreadBet = false;
    int days = 0; // the days after the start day, on which a signal could act
    // Buying on the start day and holding to the last: the gain as a fraction of the buying
    // price (shares), or with spread bets a £1-a-point long bet's winnings as a fraction of
    // the IMR, as the run's estimated profit is measured.
    double buyAndHold = 0;
    // The largest fall of the capital from its highest point so far, as a fraction of that
    // point (shares), or of the winnings from their highest point, in pounds (spread bets).
    double maxDrawdown = 0;
    double daysInMarket = 0;   // the days held by settled trades as a fraction of `days`
    int winningRuns = 0;       // unbroken runs of winning trades
    int losingRuns = 0;        // unbroken runs of other trades
    int longestWinningRun = 0; // trades
    int longestLosingRun = 0;
    // One value per day from the start day to the last: the capital as a multiple of the
    // first (shares) or the winnings in pounds (spread bets), and the same for buying and
    // holding (the price over the start day's, or the points gained at £1 a point).
    std::vector<double> equity;
    std::vector<double> buyAndHoldCurve;
};

// Returns the figures of a run of getResults over the series from the start day.
BacktestStatistics backtestStatistics(const BacktestResult& result,
                                      std::span<const GraphPoint> series, int startDay,
                                      const BacktestSettings& settings);

// Returns the figures of a run of backtestShare on the subject, over the graph series it
// traded.
BacktestStatistics shareRunStatistics(const ChartSubject& subject, const BacktestResult& result,
                                      const BacktestSettings& settings);

// Returns the figures of a run of backtestYahoo on the series read from a Yahoo file (its
// averages are computed here on the copy).
BacktestStatistics yahooRunStatistics(GraphSeries series, const BacktestResult& result,
                                      const BacktestSettings& settings);

// Returns the figures as lines (Windows-1252), the percentages and pounds as the report
// writes them.
std::vector<std::string> statisticsLines(const BacktestStatistics& statistics);

} // namespace sv
