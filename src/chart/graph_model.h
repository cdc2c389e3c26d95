#pragma once

#include "analysis/average_settings.h"
#include "chart_subject.h"

#include <vector>

namespace sv {

// One market day of the graph, in pence.
struct GraphPoint {
    float price = 0;
    float average1 = 0;
    float average2 = 0;
};

// One GraphPoint per market day, oldest first: entry d belongs to market day d.
using GraphSeries = std::vector<GraphPoint>;

// The averages drawn for a pair of lengths: two when 1 < averageDays1 < averageDays2, else one
// (the averageDays2-day average, held in average1) when averageDays2 > 1, else none.
enum class DrawnAverages { None, One, Two };

DrawnAverages drawnAverages(const AverageSettings& averages);

enum class GraphSlot { Price, Average1, Average2 };

// A line of the graph: its values and the first day it is drawn from. Average1 is drawn in
// the first legend colour, Average2 in the second, the price in black.
struct GraphLine {
    GraphSlot slot = GraphSlot::Price;
    int firstDay = 0;
};

// Everything the graph shows for one series and one set of graph settings.
struct GraphModel {
    GraphSeries graphSeries = GraphSeries(DayCount);
    MarketDates dates{};
    AverageSettings averages;
    DrawnAverages drawn = DrawnAverages::None;
    int graphDays = DayCount;  // market days the time axis spans
    int windowStart = 0;       // DayCount - graphDays: the left end of the time axis
    int graphStart = 0;        // first day of the price line
    int firstSeriesDay = 0;    // first day whose price is computed; earlier days are 0
    float graphLow = 0;        // bottom of the value range, pence
    float graphHigh = 0;       // top of the value range, pence
    bool empty = false;        // a share without a single price: nothing to draw
    bool quarterPence = false; // every price is a share's, whole quarter pence: see runAverage
};

// Returns the days a graph of the given months spans (36 months are DayCount days); months
// outside 1..36 are taken as the nearer limit.
int graphDaysFor(int months);

// What a graph series is computed from, read where it lies: a share's stored cells or the
// category average's per-day values. Exactly one of the two is set.
struct SeriesSource {
    const PriceRow* prices = nullptr;      // a share
    const DailyAverage* average = nullptr; // the category average

    static SeriesSource share(const PriceRow& row) { return {&row, nullptr}; }
    static SeriesSource categoryAverage(const DailyAverage& values) { return {nullptr, &values}; }
};

// Returns the source of what the subject shows.
SeriesSource seriesSourceOf(const ChartSubject& subject);

// Returns the graph of the subject over the given months (1..36) with its averages and value
// range.
GraphModel calculateGraph(const ChartSubject& subject, const AverageSettings& averages, int months);

// Computes the graph's days, window, series and averages of the source for the settings and
// months into the model in place: all of calculateGraph but the dates and the value range,
// which a backtest over many shares never reads. Allocates nothing; days before the new
// firstSeriesDay keep whatever an earlier series left there, as the graph never reads them.
void fillGraphSeries(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                     int months);

// Sets the days of the source's series for the settings and months as fillGraphSeries does
// (graphDays, windowStart, graphStart, firstSeriesDay, empty), without computing the series.
void setSeriesDays(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                   int months);

// Computes the n-day average of the model's prices into average1 (slot 1) or average2
// (slot 2), simple or exponential as the model's settings say; nothing when too few days.
void calcAverage(GraphModel& model, int n, int slot);

// Returns the first day on which an n-day average is drawn.
int firstAverageDay(const GraphModel& model, int n);

// Returns the lines drawn, in drawing order (the price line last); none for an empty model.
std::vector<GraphLine> graphLines(const GraphModel& model);

// Returns the value of a day in the given slot.
float slotValue(const GraphPoint& point, GraphSlot slot);

// Sets graphLow and graphHigh: the quarter penny strictly above the highest value drawn and
// the quarter penny below the nearest quarter to the lowest one.
void setValueRange(GraphModel& model);

} // namespace sv
