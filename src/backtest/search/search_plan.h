#pragma once

#include "backtest/backtest_settings.h"
#include "chart/graph_model.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sv {

// The lengths a search tries: first lengths 1 .. maxFirst, each with second lengths
// first + 1 .. maxSecond; and the rows and columns its map draws.
struct SearchBounds {
    int maxFirst = 0;
    int maxSecond = 0;
    int drawnFirst = 0;
    int drawnSecond = 0;
};

// A line the search compares (the price or one average), as the graph would hold it, one
// float per day from day 0 on, with the days it rises or holds (value >= the day before) and
// falls or holds in bit words. Only the days from its seed day on are meaningful.
class SearchLine {
  public:
    explicit SearchLine(int words);

    // Day 0 of the values; day -1 is readable too (0), so that every day can be set against
    // the day before it.
    float* days() { return values_.data() + 1; }
    const float* days() const { return values_.data() + 1; }
    // Sets rising and falling from the values.
    void markDirections(int words);

    std::vector<std::uint64_t> rising;
    std::vector<std::uint64_t> falling;

  private:
    std::vector<float> values_;
};

// Everything a search over every pair of lengths needs, each line computed once: an n-day
// average depends on its length and on the day it is seeded on only, and across all pairs a
// series sees few distinct seed days.
struct SearchPlan {
    static constexpr int NoLine = -1;

    SearchBounds bounds;
    int length = 0;                // days of the series
    int words = 0;                 // bit words covering them
    std::vector<SearchLine> lines; // lines[0] is the price
    // By second length b: the slow line and the day the rule starts on (length when nothing
    // can trade); by pair: the fast line.
    std::vector<int> slowLine;
    std::vector<int> startDay;
    std::vector<int> fastLine; // [a * (maxSecond + 1) + b]

    int fastOf(int a, int b) const { return fastLine[std::size_t(a * (bounds.maxSecond + 1) + b)]; }
};

// Where a plan computes its averages: on every core (one search at a time), or on the calling
// thread alone (a search per core, as a run over many shares makes).
enum class PlanCores { Every, Calling };

// Returns the plan for the stored prices of the source over the settings' months, as
// calculateGraph would compute the series for each pair of lengths. With endDay below
// DayCount the series ends after day endDay - 1: the averages up to that day depend on no
// later day, and no trade settles on a later day.
SearchPlan storedSearchPlan(SeriesSource source, const BacktestSettings& settings,
                            int endDay = DayCount, PlanCores cores = PlanCores::Every);

// Returns the plan for a Yahoo series, as computeYahooAverages would fill it for each pair.
SearchPlan yahooSearchPlan(std::span<const GraphPoint> series, const BacktestSettings& settings);

} // namespace sv
