// The crossover rule over small hand-made series: which days open and close which positions,
// how spread-bet stakes grow and are topped up, and the profit returned.
#include "backtest/simulator.h"
#include "support/backtest_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::PriceAndSlow;
using testing::seriesOf;
using testing::spreadBets;

struct Opened {
    int entry;
    int exit;
    bool shortPosition;
    bool operator==(const Opened&) const = default;
};

std::vector<Opened> openedOf(const BacktestResult& result) {
    std::vector<Opened> opened;
    for (const Trade& t : result.trades)
        opened.push_back({t.entryDay, t.exitDay, t.shortPosition});
    return opened;
}

BacktestSettings parallel(bool buy, bool sell) {
    BacktestSettings settings;
    settings.buyParallel = buy;
    settings.sellParallel = sell;
    return settings;
}

// Below, above, below, above again: a buy on day 2, a sell on day 3, a buy on day 4.
const GraphSeries upDownUp = seriesOf({{90, 95}, {90, 95}, {100, 95}, {80, 95}, {100, 95}});

TEST(Simulator, OpensAndClosesOnTheCrossings) {
    const struct {
        const char* name;
        GraphSeries series;
        int startDay;
        BacktestSettings settings;
        std::vector<Opened> trades;
        int percent;
    } cases[] = {
        {"a buy on day 2 sold on day 5 at 90 loses 10%",
         seriesOf({{90, 95}, {90, 95}, {100, 95}, {110, 95}, {120, 95}, {90, 95}}),
         1,
         {},
         {{2, 5, false}},
         -10},
        {"the start day's side is not a signal",
         seriesOf({{90, 95}, {100, 95}, {100, 95}, {90, 95}}),
         1,
         {},
         {},
         0},
        {"equal lines give no signal",
         seriesOf({{90, 95}, {90, 95}, {95, 95}, {90, 95}}),
         1,
         {},
         {},
         0},
        {"a start day beyond the series trades nothing", upDownUp, 5, {}, {}, 0},
        {"a position opened at a price of 0 is not settled",
         seriesOf({{0, -1}, {-2, -1}, {0, -1}, {-5, -1}}),
         1,
         {},
         {},
         0},
        {"shares trade long whatever the direction says",
         upDownUp,
         1,
         [] {
             BacktestSettings s;
             s.direction = TradeDirection::ShortOnly;
             return s;
         }(),
         {{2, 3, false}},
         -20},
        {"long & short: each signal closes one position and opens the other",
         upDownUp,
         1,
         spreadBets(TradeDirection::LongAndShort),
         {{2, 3, false}, {3, 4, true}},
         -24},
        {"long only: buys open, sells close",
         upDownUp,
         1,
         spreadBets(TradeDirection::LongOnly),
         {{2, 3, false}},
         -8},
        {"short only: a sell opens, a buy closes",
         upDownUp,
         1,
         spreadBets(TradeDirection::ShortOnly),
         {{3, 4, true}},
         -8},
        {"a buy while the slow line falls waits for a day when neither falls",
         seriesOf({{90, 95}, {90, 95}, {100, 94}, {101, 94}, {80, 95}}),
         1,
         parallel(true, false),
         {{3, 4, false}},
         -21},
        {"without the condition that buy comes at once",
         seriesOf({{90, 95}, {90, 95}, {100, 94}, {101, 94}, {80, 95}}),
         1,
         {},
         {{2, 4, false}},
         -20},
        {"a held-back buy is lost when the fast line drops back first",
         seriesOf({{90, 95}, {90, 95}, {100, 94}, {93, 94}, {80, 95}}),
         1,
         parallel(true, false),
         {},
         0},
        {"a sell while the slow line rises waits for both lines to fall",
         seriesOf({{90, 95}, {90, 95}, {100, 95}, {90, 96}, {89, 96}}),
         1,
         parallel(false, true),
         {{2, 4, false}},
         -11},
    };
    for (const auto& c : cases) {
        const BacktestResult result = getResults(c.series, {}, c.startDay, c.settings);
        EXPECT_EQ(openedOf(result), c.trades) << c.name;
        EXPECT_EQ(result.summary.percent, c.percent) << c.name;
        const SimulationOutcome outcome = simulateProfit(c.series, c.startDay, c.settings);
        EXPECT_EQ(outcome.percent, c.percent) << c.name;
        EXPECT_EQ(outcome.trades, static_cast<int>(c.trades.size())) << c.name;
    }
}

TEST(Simulator, SettlesTheWorkedExample) {
    const TradeSummary s =
        getResults(seriesOf({{90, 95}, {90, 95}, {100, 95}, {110, 95}, {120, 95}, {90, 95}}), {}, 1,
                   {})
            .summary;
    EXPECT_EQ(s.trades, 1);
    EXPECT_EQ(s.wins, 0);
    EXPECT_EQ(s.total, double(0.9f));
    EXPECT_EQ(s.biggestLoss, 0.9f);
    EXPECT_EQ(s.biggestWin, 1.0f);
    EXPECT_EQ(s.longest, 3);
    EXPECT_EQ(s.shortest, 3);
}

// Two long spread bets: entry1 -> exit1 on days 2 and 3, entry2 -> exit2 on days 4 and 5.
GraphSeries twoLongBets(float entry1, float exit1, float entry2, float exit2) {
    return seriesOf({{50, 60},
                     {50, 60},
                     {entry1, entry1 - 1},
                     {exit1, exit1 + 1},
                     {entry2, entry2 - 1},
                     {exit2, exit2 + 1}});
}

TEST(Simulator, StakesGrowWithTheWinningsUpToTheMaximumAndMarginCallsRestoreThem) {
    const struct {
        const char* name;
        GraphSeries series;
        int imr;
        int maxBet;
        float secondStake;
        float marginCalls;
        int percent;
    } cases[] = {
        // 40 won at £1 a point; then £1 plus 40 / 250 a point.
        {"winnings raise the stake", twoLongBets(100, 140, 100, 150), 250, 500,
         static_cast<float>(40.0L / 250 + 1), 0, 39},
        // 500 lost leaves a stake of -1: £500 is paid in and the stake is £1.
        {"a stake below 1 is topped up", twoLongBets(600, 100, 100, 110), 250, 500, 1, 500, -396},
        {"the stake stops at the maximum bet", twoLongBets(100, 1100, 100, 101), 1, 500, 500, 0,
         150000},
    };
    for (const auto& c : cases) {
        const BacktestResult result =
            getResults(c.series, {}, 1, spreadBets(TradeDirection::LongOnly, c.imr, c.maxBet));
        ASSERT_EQ(result.trades.size(), 2u) << c.name;
        EXPECT_EQ(result.trades[0].stake, 1.0f) << c.name;
        EXPECT_EQ(result.trades[1].stake, c.secondStake) << c.name;
        EXPECT_EQ(result.trades[1].profit,
                  static_cast<float>((c.series[5].price - c.series[4].price) * c.secondStake))
            << c.name;
        EXPECT_EQ(result.summary.marginCalls, c.marginCalls) << c.name;
        EXPECT_EQ(result.summary.percent, c.percent) << c.name;
    }
}

TEST(Simulator, RoundsTheProfitToTheNearestWholePercentHalvesToEven) {
    const struct {
        float exit;
        int percent;
    } cases[] = {{105, 2}, {107, 4}, {95, -2}, {106, 3}};
    for (const auto& c : cases) {
        // One long bet of (exit - 100) points at £1 against an IMR of £200.
        const GraphSeries series = seriesOf({{50, 60}, {50, 60}, {100, 99}, {c.exit, c.exit + 1}});
        EXPECT_EQ(simulateProfit(series, 1, spreadBets(TradeDirection::LongOnly, 200)).percent,
                  c.percent)
            << c.exit;
    }
}

} // namespace
} // namespace sv
