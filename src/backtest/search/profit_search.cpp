/*
 * Values every pair of average lengths on one series and picks the best. Both public searches
 * check the settings, build a plan and pass it to searchPlan, which shares the first lengths out
 * over threads and fills the profit map and a parallel table of trade counts. Only when those
 * threads have finished does findBest scan the map, so the winner does not depend on which thread
 * was quicker.
 */
#include "profit_search.h"

#include "backtest/crossover_walk.h"
#include "mask_signals.h"
#include "parallel_rows.h"

#include <atomic>
#include <stdexcept>

namespace sv {

namespace {

// The best value is the first met with the highest value, in the order of the search: first
// lengths from the longest down, and for each the second lengths from the longest down.
void findBest(ProfitSearch& search, const std::vector<int>& trades) {
    const SearchBounds& b = search.bounds;
    for (int a = b.maxFirst; a >= 1; --a) {
        for (int s = b.maxSecond; s > a; --s) {
            const int v = search.profitMap.at(a, s);
            // Strictly greater, so a tie keeps the pair met first: with (20, 50) and (10, 60) both
            // at 30, (20, 50) stays. As best starts at 0 and lowest never rises above 0, one value
            // cannot change both.
            if (v > search.best) {
                search.best = v;
                search.bestFirst = a;
                search.bestSecond = s;
                // Must match the layout searchPlan writes, rows of maxSecond + 1 cells: with
                // maxSecond 199, pair (3, 10) is at 3 * 200 + 10 = 610.
                search.bestTrades = trades[std::size_t(a * (b.maxSecond + 1) + s)];
            } else if (v < search.lowest) {
                search.lowest = v;
            }
        }
    }
}

ProfitSearch searchPlan(const SearchPlan& plan, const BacktestSettings& settings,
                        const SearchProgress& progress) {
    ProfitSearch search;
    search.bounds = plan.bounds;
    search.perTrade = settings.type == BacktestType::OptimiseAverageProfit;
    const int seconds = plan.bounds.maxSecond + 1;
    // A bound below 1 gives no rows, so nothing is searched and the table size stays valid.
    const int rows = std::max(plan.bounds.maxFirst, 0);
    std::vector<int> trades(std::size_t(rows + 1) * std::size_t(seconds), 0);
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    // Row a holds the pairs (a, b); each thread takes the next row, longest rows first.
    parallelRows(rows, [&](int row) {
        const int a = row + 1;
        // Each row has its own buffers, since MaskSignals writes into them and rows run at the
        // same time.
        std::vector<std::uint64_t> buy(std::size_t(plan.words)), sell(std::size_t(plan.words));
        for (int b = a + 1; b < seconds; ++b) {
            const int start = plan.startDay[std::size_t(b)];
            // A pair with no day to start on keeps 0 in both tables.
            if (start >= plan.length) continue;
            const SearchLine& fast = plan.lines[std::size_t(plan.fastOf(a, b))];
            const SearchLine& slow = plan.lines[std::size_t(plan.slowLine[std::size_t(b)])];
            const MaskSignals signals(plan, fast, slow, start, settings, buy.data(), sell.data());
            const TradeSummary summary = walkCrossovers(
                signals, start, settings, TradeBook::Keep::ProfitOnly, [](const Trade&) {});
            const SimulationOutcome outcome{summary.percent, summary.trades};
            // Needs no lock: as a < b, the cells [a][b] and [b][a] belong to row a alone. Row 3
            // writes [10][3], while row 10 writes only pairs with b above 10.
            search.profitMap.set(a, b, searchValue(outcome, search.perTrade));
            trades[std::size_t(a * seconds + b)] = outcome.trades;
        }
        // The atomic increment gives each call its own count, though calls may arrive out of
        // order. One refusal is enough to mark the whole search cancelled.
        if (progress && !progress(++done, rows)) cancelled = true;
        return !cancelled;
    });
    search.cancelled = cancelled;
    // A search stopped half way has no best pair to offer.
    if (!search.cancelled) findBest(search, trades);
    return search;
}

void refuseBadSettings(const BacktestSettings& settings) {
    requireChecked(checkSearchSettings(settings));
}

} // namespace

// Integer division drops the fraction towards zero: 25% over 4 trades is 6, and -7% over 2 is -3.
// The test on trades also prevents a division by zero.
int searchValue(SimulationOutcome outcome, bool perTrade) {
    return perTrade && outcome.trades > 0 ? outcome.percent / outcome.trades : outcome.percent;
}

// Both indices are tested, as a column of 224 would otherwise read the next row: 5 * 224 + 224 is
// cell [6][0].
int ProfitMap::at(int a, int b) const {
    if (a < 0 || b < 0 || a >= ProfitMapSize || b >= ProfitMapSize) return 0;
    return cells_[std::size_t(a * ProfitMapSize + b)];
}

// Unlike at, this expects both indices to be within 0 .. 223.
void ProfitMap::set(int a, int b, int value) {
    cells_[std::size_t(a * ProfitMapSize + b)] = value;
    cells_[std::size_t(b * ProfitMapSize + a)] = value;
}

// Puts the lengths 1 and 2 into a copy, so the caller's own lengths cannot cause a refusal and its
// settings stay unchanged.
Result<void> checkSearchSettings(const BacktestSettings& settings) {
    BacktestSettings anyPair = settings;
    anyPair.averages.averageDays1 = 1;
    anyPair.averages.averageDays2 = 2;
    return checkBacktestSettings(anyPair);
}

ProfitSearch findProfits(SeriesSource source, const BacktestSettings& settings,
                         const SearchProgress& progress) {
    // Comes before the plan is built, so refused settings never reach the work on the series.
    refuseBadSettings(settings);
    return searchPlan(storedSearchPlan(source, settings), settings, progress);
}

ProfitSearch findYahooProfits(std::span<const GraphPoint> series, const BacktestSettings& settings,
                              const SearchProgress& progress) {
    refuseBadSettings(settings);
    return searchPlan(yahooSearchPlan(series, settings), settings, progress);
}

} // namespace sv
