#pragma once

#include "backtest/backtest_settings.h"
#include "backtest/simulator.h"
#include "chart/graph_model.h"
#include "search_plan.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sv {

// The optimisation: the crossover rule traded with every pair of average lengths a < b on one
// series, each pair giving exactly what setting the lengths, computing the series as the
// graph does and simulating would give.

// Lengths 0 .. 223 on both sides of the table of results.
inline constexpr int ProfitMapSize = 224;

// The value of each pair of lengths the last search tried, in whole percent: the overall
// profit, or the profit per trade (the overall profit div the trades). Both halves hold it
// ([a][b] = [b][a]); the diagonal, row 0 and pairs not tried read 0.
class ProfitMap {
  public:
    ProfitMap() : cells_(std::size_t(ProfitMapSize) * ProfitMapSize, 0) {}

    // Returns the cell, 0 outside the table.
    int at(int a, int b) const;
    void set(int a, int b, int value);

  private:
    std::vector<int> cells_;
};

// What a search found.
struct ProfitSearch {
    ProfitMap profitMap;
    SearchBounds bounds;
    bool perTrade = false; // the value is the profit per trade
    int best = 0;          // the highest value, or 0 when none is above 0
    int lowest = 0;        // the lowest value, or 0 when none is below 0
    int bestFirst = 0;     // the first pair met with the best value, (0, 0) when none
    int bestSecond = 0;
    int bestTrades = 0;
    bool cancelled = false; // stopped by the progress callback: the table is partly filled
                            // and no best or lowest value is taken from it

    bool foundBest() const { return bestFirst != 0 || bestSecond != 0; }
};

// Returns the value of one pair: the overall profit in whole percent, or with perTrade that
// profit div the trades (towards zero; a pair without trades keeps its profit, 0).
int searchValue(SimulationOutcome outcome, bool perTrade);

// Told how many first lengths of the total are done; returns false to stop the search. It is
// called from the search's threads, possibly at the same time.
using SearchProgress = std::function<bool(int done, int total)>;

// Refuses, saying why, settings a search cannot start with (months outside 1..36, or with
// spread bets an IMR or a maximum bet below £1); the lengths of the settings play no part, as
// the search tries them all. Windows-1252 text.
Result<void> checkSearchSettings(const BacktestSettings& settings);

// Searches the stored prices of the source over the settings' months: first lengths 1 .. 198,
// second lengths up to 199. The measure is the profit per trade for "Optimise avg
// profit/trade", else the overall profit. Throws std::invalid_argument for settings
// checkSearchSettings refuses.
ProfitSearch findProfits(SeriesSource source, const BacktestSettings& settings,
                         const SearchProgress& progress = {});

// Searches a Yahoo series of N days: first lengths up to N - 1 and second lengths up to N,
// within 198 and 199. A series of fewer than 2 days searches nothing.
ProfitSearch findYahooProfits(std::span<const GraphPoint> series, const BacktestSettings& settings,
                              const SearchProgress& progress = {});

} // namespace sv
