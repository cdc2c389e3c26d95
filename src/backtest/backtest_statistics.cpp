/*
 * Derives figures such as drawdown, time in the market and winning runs from a finished backtest's
 * trades and the series it ran on. In backtestStatistics, followEquity walks the days and builds
 * both curves, the end of the second gives the buy-and-hold gain, and countRuns measures the
 * streaks. The share and Yahoo entry points first rebuild the series and start day from the
 * settings, so they need the settings of the run itself for the trades' day indexes to fit.
 */
#include "backtest_statistics.h"

#include "backtest/yahoo/yahoo_averages.h"
#include "money_text.h"

#include <algorithm>

namespace sv {

namespace {

using Extended = long double;

// A trade that breaks even, with a profit of 0 or a ratio of 1, does not count as won.
bool wins(const Trade& trade, bool spreadBet) {
    return spreadBet ? trade.profit > 0 : trade.ratio > 1;
}

void countRuns(BacktestStatistics& s, const std::vector<Trade>& trades) {
    int run = 0;
    bool winning = false;
    for (std::size_t i = 0; i < trades.size(); ++i) {
        const bool win = wins(trades[i], s.spreadBet);
        // Win, win, loss, win gives 1, 2, 1, 1: two winning runs, the longest of 2 trades, and one
        // losing run.
        run = i > 0 && win == winning ? run + 1 : 1;
        winning = win;
        if (run == 1) ++(win ? s.winningRuns : s.losingRuns);
        int& longest = win ? s.longestWinningRun : s.longestLosingRun;
        longest = std::max(longest, run);
    }
}

// The capital or winnings day by day, each trade taken on its exit day in the order it was
// settled, with the same double step as the run's total.
void followEquity(BacktestStatistics& s, const std::vector<Trade>& trades,
                  std::span<const GraphPoint> series, int startDay) {
    double total = s.spreadBet ? 0 : 1;
    double peak = total;
    std::size_t next = 0;
    const float entry = series[std::size_t(startDay)].price;
    for (int d = startDay; d < static_cast<int>(series.size()); ++d) {
        // The index only moves forward, so the trades must come in order of exit day; one that
        // exits before d would hold back all those after it. Several may settle on the same day.
        for (; next < trades.size() && trades[next].exitDay == d; ++next) {
            const Trade& t = trades[next];
            total = s.spreadBet ? total + double(t.profit) : total * double(t.ratio);
            // Raised before the fall is taken, so the fall is never negative. Ratios of 1.5 and
            // 0.8 give totals of 1.5 and 1.2, a fall of 0.3 / 1.5 = 0.2.
            peak = std::max(peak, total);
            const double fall = s.spreadBet ? peak - total : (peak - total) / peak;
            s.maxDrawdown = std::max(s.maxDrawdown, fall);
        }
        s.equity.push_back(total);
        const float price = series[std::size_t(d)].price;
        // With a start price of 0 or less there is no ratio to form, so the share curve stays flat
        // at 1.
        s.buyAndHoldCurve.push_back(s.spreadBet ? double(price) - entry
                                    : entry > 0 ? double(price) / entry
                                                : 1.0);
    }
}

} // namespace

BacktestStatistics backtestStatistics(const BacktestResult& result,
                                      std::span<const GraphPoint> series, int startDay,
                                      const BacktestSettings& settings) {
    BacktestStatistics s;
    s.spreadBet = settings.spreadBet;
    // An empty series always ends here, with zero figures and empty curves. Beyond this point the
    // start day is a valid index and the curves get at least one value, which back() below relies
    // on.
    if (startDay < 0 || startDay >= static_cast<int>(series.size())) return s;
    s.days = static_cast<int>(series.size()) - 1 - startDay;
    followEquity(s, result.trades, series, startDay);
    const double last = s.buyAndHoldCurve.back();
    // A gain of 50 points with an IMR of 250 gives 0.2.
    s.buyAndHold = s.spreadBet ? last / settings.imr : last - 1;
    int held = 0;
    for (const Trade& trade : result.trades)
        held += trade.exitDay - trade.entryDay;
    // When the start day is the last day there is nothing to divide by, and the fraction stays 0.
    if (s.days > 0) s.daysInMarket = double(held) / s.days;
    countRuns(s, result.trades);
    return s;
}

BacktestStatistics shareRunStatistics(const ChartSubject& subject, const BacktestResult& result,
                                      const BacktestSettings& settings) {
    const GraphModel model = calculateGraph(subject, settings.averages, settings.months);
    // The empty span leads to the early return of backtestStatistics, so no start day is asked of
    // an empty model.
    if (model.empty) return backtestStatistics(result, {}, 0, settings);
    return backtestStatistics(result, model.graphSeries, storedStartDay(model), settings);
}

BacktestStatistics yahooRunStatistics(GraphSeries series, const BacktestResult& result,
                                      const BacktestSettings& settings) {
    computeYahooAverages(series, settings.averages);
    return backtestStatistics(result, series, yahooStartDay(settings), settings);
}

std::vector<std::string> statisticsLines(const BacktestStatistics& s) {
    const auto runs = [](const char* caption, int count, int longest) {
        return caption + std::to_string(count) + " (longest " + std::to_string(longest) +
               (longest == 1 ? " trade)" : " trades)");
    };
    return {
        "Buy and hold: " + percentText(Extended(s.buyAndHold)),
        "Maximum drawdown: " + (s.spreadBet ? "\xA3" + moneyText(Extended(s.maxDrawdown))
                                            : percentText(Extended(s.maxDrawdown))),
        "Days in the market: " + percentText(Extended(s.daysInMarket)),
        runs("Winning runs: ", s.winningRuns, s.longestWinningRun),
        runs("Losing runs: ", s.losingRuns, s.longestLosingRun),
    };
}

} // namespace sv
