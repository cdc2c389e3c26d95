#pragma once

#include "backtest/backtest_settings.h"
#include "backtest/search/pair_searcher.h"
#include "backtest/settings_line.h"
#include "backtest/simulator.h"
#include "chart/chart_subject.h"
#include "chart/graph_model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// The out-of-sample check of an optimisation: the best pair of lengths is searched on the
// first part of the graph window only and then traded, unchanged, on the days kept out.

// The days of the graph window on each side of the split: in sample windowStart ..
// splitDay - 1, out of sample splitDay .. DayCount - 1.
struct SampleSplit {
    int windowStart = 0;
    int splitDay = 0;
    int inSampleDays() const { return splitDay - windowStart; }
    int outOfSampleDays() const { return DayCount - splitDay; }
};

// The holdout a check takes when none is given: the last third of the window.
inline constexpr double DefaultHoldout = 1.0 / 3.0;

// Refuses, saying why, a holdout fraction that does not lie strictly between 0 and 1.
Result<void> checkHoldout(double holdout);

// Splits the graph window of the months (1..36): the last round(days x holdout) days are
// kept out, at least one day on each side.
SampleSplit splitWindow(int months, double holdout);

// Computes into the model the series of the source as a graph window that opens on the
// split day would hold it, with the settings' averages, and returns the day the rule starts
// on there.
int fillOutOfSampleSeries(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                          int splitDay);

struct OutOfSampleCheck {
    SampleSplit split;
    BestPair inSample;          // the best pair of the days before the split
    BacktestResult outOfSample; // that pair traded after the split; none without a pair
    int outOfSampleValue = 0;   // its value by the measure of the search
};

// Searches the days before the split for the best pair, then trades that pair after it,
// dating the trades from `dates`. The searcher's buffers serve the search. Throws
// std::invalid_argument for a holdout checkHoldout refuses.
OutOfSampleCheck checkOutOfSample(SeriesSource source, const MarketDates& dates,
                                  const BacktestSettings& settings, double holdout,
                                  PairSearcher& searcher);

// Returns the check's lines for the results pane (Windows-1252), added after a report: the
// days of each part, both results side by side, then the trades after the split and the
// separator.
std::vector<std::string> outOfSampleReport(const OutOfSampleCheck& check, const MarketDates& dates,
                                           const BacktestSettings& settings);

// The three cells (caption, in sample, out of sample) of a line that is a row of the report's
// side-by-side table, which lines its columns up with spaces for a fixed-pitch font; nothing
// for any other line. A view in a proportional font sets the cells itself.
std::optional<std::array<std::string, 3>> outOfSampleTableCells(const std::string& line);

// The check and its report in one step, as a page or the command-line tool shows it.
std::vector<std::string> checkOutOfSampleReport(SeriesSource source, const MarketDates& dates,
                                                const BacktestSettings& settings, double holdout);

} // namespace sv
