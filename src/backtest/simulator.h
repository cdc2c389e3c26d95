#pragma once

#include "backtest_settings.h"
#include "chart/graph_model.h"
#include "store/constants.h"

#include <span>
#include <vector>

namespace sv {

// The crossover rule traded over one series: a position opens when the fast line crosses the
// slow one and closes on the crossing back. The fast line is average1 and the slow one
// average2 when averageDays1 > 1; with averageDays1 = 1 they are the price and average1 (which
// then holds the averageDays2-day average). Callers pass settings that
// backtestSettingsError accepts.

// One settled trade. Spread bets fill stake and profit; share purchases fill ratio.
struct Trade {
    int entryDay = 0;
    int exitDay = 0;
    PackedDate entryDate = 0; // from the dates of the series, for the report
    PackedDate exitDate = 0;
    bool shortPosition = false;
    float stake = 0;  // pounds per point
    float profit = 0; // pounds: points (pence) times the stake
    float ratio = 0;  // exit price / entry price
};

// The totals of one run, as the summary of its report shows them.
struct TradeSummary {
    int trades = 0;
    int wins = 0;
    double total = 0;      // growth factor of the capital (shares) or winnings in pounds
    float marginCalls = 0; // pounds paid in to bring the stake back to £1 a point
    float biggestWin = 0;  // ratio (shares) or pounds (spread bets)
    float biggestLoss = 0;
    int longest = 0; // market days held
    int shortest = 0;
    int percent = 0; // overall profit in whole percent
};

struct BacktestResult {
    std::vector<Trade> trades;
    TradeSummary summary;
};

// The overall profit and the number of trades, all the optimisation needs.
struct SimulationOutcome {
    int percent = 0;
    int trades = 0;
};

// Returns the day the rule starts watching the stored prices: the first day the graph draws
// the averageDays2-day average, or day 1 when that is day 0.
int storedStartDay(const GraphModel& model);

// Returns the day the rule starts watching a Yahoo series: its averageDays2-th entry, the
// first on which the longer average exists.
int yahooStartDay(const BacktestSettings& settings);

// Runs the rule over the series from the start day on and returns every trade, dated from
// `dates` (parallel to the series; a day without a date gets 0), with the totals. Nothing is
// traded when the start day is not inside the series.
BacktestResult getResults(std::span<const GraphPoint> series, std::span<const PackedDate> dates,
                          int startDay, const BacktestSettings& settings);

// The same run returning only the profit and the trade count: it allocates nothing, so that
// the search over every pair of lengths can call it as often as it needs.
SimulationOutcome simulateProfit(std::span<const GraphPoint> series, int startDay,
                                 const BacktestSettings& settings);

} // namespace sv
