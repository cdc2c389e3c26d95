#pragma once

#include "backtest/backtest_settings.h"
#include "chart/graph_model.h"
#include "search_plan.h"

#include <cstdint>
#include <vector>

namespace sv {

// The best pair of average lengths on the stored prices of one source, found on the calling
// thread alone, so that a run over many shares can give each core a share of its own. The
// window may end before the last stored day, which is how an optimisation is held to the
// first part of the graph window.

struct BestPair {
    int first = 0; // the lengths, (0, 0) when no pair's value is above 0
    int second = 0;
    int value = 0;  // whole percent: the overall profit, or the profit per trade
    int trades = 0; // settled trades of the best pair

    bool found() const { return first != 0 || second != 0; }
};

// Finds the best pair of a plan as findProfits does: every pair a < b of the plan's bounds,
// valued by the settings' measure, the first met with the highest value when the first
// lengths go from the longest down and, for each, the second lengths from the longest down.
// Keeps its signal buffers between calls; one searcher per thread.
class PairSearcher final {
  public:
    BestPair search(const SearchPlan& plan, const BacktestSettings& settings);
    BestPair search(SeriesSource source, const BacktestSettings& settings, int endDay = DayCount) {
        return search(storedSearchPlan(source, settings, endDay, PlanCores::Calling), settings);
    }

  private:
    std::vector<std::uint64_t> buy_;
    std::vector<std::uint64_t> sell_;
};

} // namespace sv
