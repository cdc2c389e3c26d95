// The figures of one run, on series and trades worked out by hand.
#include "backtest/backtest_statistics.h"
#include "support/backtest_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::seriesOf;

TEST(BacktestStatistics, OneLosingTradeOverASeriesThatEndsWhereItBegan) {
    // Bought on day 2 at 100, sold on day 5 at 90: the run's only trade.
    const GraphSeries series =
        seriesOf({{90, 95}, {90, 95}, {100, 95}, {110, 95}, {120, 95}, {90, 95}});
    const BacktestSettings settings;
    const BacktestResult result = getResults(series, {}, 1, settings);
    ASSERT_EQ(result.summary.trades, 1);
    const BacktestStatistics s = backtestStatistics(result, series, 1, settings);
    EXPECT_EQ(s.days, 4);
    EXPECT_DOUBLE_EQ(s.buyAndHold, 0.0);
    EXPECT_NEAR(s.maxDrawdown, 0.1, 1e-7);
    EXPECT_DOUBLE_EQ(s.daysInMarket, 0.75);
    EXPECT_EQ(s.winningRuns, 0);
    EXPECT_EQ(s.losingRuns, 1);
    EXPECT_EQ(s.longestLosingRun, 1);
    ASSERT_EQ(s.equity.size(), 5u);
    EXPECT_EQ(s.equity[3], 1.0);
    EXPECT_DOUBLE_EQ(s.equity[4], double(0.9f));
    EXPECT_DOUBLE_EQ(s.buyAndHoldCurve[3], 120.0 / 90.0);
    EXPECT_EQ(statisticsLines(s),
              (std::vector<std::string>{
                  "Buy and hold: 0.00%", "Maximum drawdown: 10.00%", "Days in the market: 75.00%",
                  "Winning runs: 0 (longest 0 trades)", "Losing runs: 1 (longest 1 trade)"}));
}

// Trades laid by hand over a flat 12-day series: entered on odd days, settled a day later.
BacktestResult tradesOf(std::initializer_list<float> results, bool spreadBet) {
    BacktestResult result;
    int day = 1;
    for (float r : results) {
        Trade trade;
        trade.entryDay = day;
        trade.exitDay = day + 1;
        (spreadBet ? trade.profit : trade.ratio) = r;
        result.trades.push_back(trade);
        day += 2;
    }
    result.summary.trades = static_cast<int>(result.trades.size());
    return result;
}

TEST(BacktestStatistics, StreaksAndTheDeepestFallFromAPeak) {
    struct Case {
        const char* name;
        bool spreadBet;
        std::initializer_list<float> results;
        double drawdown;
        int winningRuns, losingRuns, longestWin, longestLoss;
    };
    const Case cases[] = {
        // Capital 1, 1.2, 1.08, 0.864, 0.8208, 0.90288: from the peak 1.2 down to 0.8208.
        {"shares",
         false,
         {1.2f, 0.9f, 0.8f, 0.95f, 1.1f},
         (1.2 - 1.2 * 0.9 * 0.8 * 0.95) / 1.2,
         2,
         1,
         1,
         3},
        // Winnings 40, 10, -10, 0, 5: from £40 down to -£10. A trade that breaks even loses.
        {"spread bets", true, {40, -30, -20, 10, 0}, 50, 2, 2, 1, 2},
        {"a ratio of 1 loses", false, {1.0f, 1.0f}, 0, 0, 1, 0, 2},
    };
    const GraphSeries series(12, GraphPoint{100, 100, 100});
    for (const Case& c : cases) {
        BacktestSettings settings;
        settings.spreadBet = c.spreadBet;
        const BacktestStatistics s =
            backtestStatistics(tradesOf(c.results, c.spreadBet), series, 0, settings);
        EXPECT_NEAR(s.maxDrawdown, c.drawdown, 1e-6) << c.name;
        EXPECT_EQ(s.winningRuns, c.winningRuns) << c.name;
        EXPECT_EQ(s.losingRuns, c.losingRuns) << c.name;
        EXPECT_EQ(s.longestWinningRun, c.longestWin) << c.name;
        EXPECT_EQ(s.longestLosingRun, c.longestLoss) << c.name;
        EXPECT_DOUBLE_EQ(s.daysInMarket, double(c.results.size()) / 11) << c.name;
    }
}

TEST(BacktestStatistics, ASeriesThatNeverTradesHoldsOnlyTheMarketsMove) {
    // The price rises from 100 to 125 and never crosses its slow line.
    GraphSeries series;
    for (int d = 0; d <= 25; ++d)
        series.push_back({float(100 + d), 200, 0});
    BacktestSettings settings;
    const BacktestResult result = getResults(series, {}, 5, settings);
    ASSERT_EQ(result.summary.trades, 0);
    const BacktestStatistics shares = backtestStatistics(result, series, 5, settings);
    EXPECT_DOUBLE_EQ(shares.buyAndHold, 125.0 / 105.0 - 1);
    EXPECT_EQ(shares.maxDrawdown, 0);
    EXPECT_EQ(shares.daysInMarket, 0);
    EXPECT_EQ(shares.winningRuns + shares.losingRuns, 0);
    EXPECT_EQ(shares.equity, std::vector<double>(21, 1.0));

    // A £1-a-point bet gains 20 points, measured against the IMR of £250.
    settings.spreadBet = true;
    const BacktestStatistics bets = backtestStatistics(result, series, 5, settings);
    EXPECT_DOUBLE_EQ(bets.buyAndHold, 20.0 / 250);
    EXPECT_EQ(bets.buyAndHoldCurve.back(), 20.0);
    EXPECT_EQ(bets.equity.back(), 0.0);

    // A start beyond the series has no days to measure.
    EXPECT_TRUE(backtestStatistics(result, series, 26, settings).equity.empty());
}

} // namespace
} // namespace sv
