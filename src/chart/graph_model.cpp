/*
 * Turns a chart subject into the numbers a graph is drawn from. The steps depend on their order:
 * setSeriesDays picks the day range, fillGraphSeries writes the prices and then the averages over
 * them, and setValueRange scans the lines that graphLines lists. They share one GraphModel, each
 * reading what the earlier steps left in it. An empty model stops after its days are set and gets
 * neither series nor range.
 */
#include "graph_model.h"

#include "analysis/average_run.h"
#include "store/packed.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {

float& slotRef(GraphPoint& point, int slot) {
    return slot == 1 ? point.average1 : point.average2;
}

// Relies on setSeriesDays having moved firstSeriesDay to a priced day: the first pass then takes a
// stored price, and d - 1 is not read before the series begins, even when that is day 0.
void fillShareSeries(GraphModel& model, const PriceRow& prices) {
    for (int d = model.firstSeriesDay; d < DayCount; ++d) {
        // A day without a price repeats the last known price.
        model.graphSeries[d].price =
            prices[d] != 0 ? unpackPrice(prices[d]) : model.graphSeries[d - 1].price;
    }
}

} // namespace

DrawnAverages drawnAverages(const AverageSettings& averages) {
    // Lengths 5 and 20 give Two; 1 and 20, or 20 and 20, give One over 20 days; 5 and 1 give None.
    if (1 < averages.averageDays1 && averages.averageDays1 < averages.averageDays2)
        return DrawnAverages::Two;
    return averages.averageDays2 > 1 ? DrawnAverages::One : DrawnAverages::None;
}

int graphDaysFor(int months) {
    return std::clamp(months, 1, 36) * DayCount / 36;
}

SeriesSource seriesSourceOf(const ChartSubject& subject) {
    return subject.categoryAverage ? SeriesSource::categoryAverage(subject.average)
                                   : SeriesSource::share(subject.prices);
}

GraphModel calculateGraph(const ChartSubject& subject, const AverageSettings& averages,
                          int months) {
    GraphModel model;
    model.dates = subject.dates;
    fillGraphSeries(model, seriesSourceOf(subject), averages, months);
    if (!model.empty) setValueRange(model);
    return model;
}

void setSeriesDays(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                   int months) {
    model.averages = averages;
    model.drawn = drawnAverages(averages);
    model.graphDays = graphDaysFor(months);
    model.windowStart = DayCount - model.graphDays;
    model.graphStart = model.windowStart;
    // A model reused for another source may still hold true here, and the category average returns
    // below without setting it again.
    model.empty = false;
    model.quarterPence = source.prices != nullptr;
    // Simple averages need only the days just before the window; exponential ones run from
    // the first stored day.
    const int longest = std::max(averages.averageDays2, 1);
    // averageDays2 is the longest length drawn, since a first average appears only when it is
    // shorter. With the window starting at day 500 and a length of 20, the series starts at 481,
    // so days 481 to 500 fill the average of day 500.
    model.firstSeriesDay =
        averages.simpleAverages && model.graphStart > longest ? model.graphStart - longest + 1 : 0;
    if (source.average) return;
    // A share is drawn from its first price; the scan stops at the last stored day.
    const PriceRow& prices = *source.prices;
    while (model.firstSeriesDay < DayCount - 1 && prices[model.firstSeriesDay] == 0)
        ++model.firstSeriesDay;
    // Only a first price inside the window moves the start of the line; one found in the lead-in
    // days leaves it at the window's left end.
    model.graphStart = std::max(model.graphStart, model.firstSeriesDay);
    // The scan stops on a priced day or on the last day, so this one cell tells whether it found a
    // price.
    model.empty = prices[model.firstSeriesDay] == 0;
}

void fillGraphSeries(GraphModel& model, SeriesSource source, const AverageSettings& averages,
                     int months) {
    setSeriesDays(model, source, averages, months);
    if (model.empty) return;
    if (source.average) {
        const DailyAverage& average = *source.average;
        for (int d = model.firstSeriesDay; d < DayCount; ++d)
            model.graphSeries[d].price = average[d];
    } else {
        fillShareSeries(model, *source.prices);
    }
    if (model.drawn == DrawnAverages::Two) {
        calcAverage(model, averages.averageDays1, 1);
        calcAverage(model, averages.averageDays2, 2);
    } else if (model.drawn == DrawnAverages::One) {
        // The single average has the length averageDays2 but goes into slot 1; graphLines must
        // keep the same pairing of length and slot.
        calcAverage(model, averages.averageDays2, 1);
    }
}

void calcAverage(GraphModel& model, int n, int slot) {
    GraphSeries& series = model.graphSeries;
    const bool simple = model.averages.simpleAverages;
    const int e = averageSeedDay(n, simple, model.graphStart, model.firstSeriesDay);
    runAverage([&](int d) { return series[d].price; },
               [&](int d) -> float& { return slotRef(series[d], slot); }, n, e, DayCount, simple,
               model.quarterPence);
}

int firstAverageDay(const GraphModel& model, int n) {
    // The first full average needs n prices: a series starting at day 600 has its first 20-day
    // average on day 619. The result can reach DayCount or more for a recent share, and loops from
    // it to DayCount then do nothing.
    return std::max(model.graphStart, model.firstSeriesDay + n - 1);
}

std::vector<GraphLine> graphLines(const GraphModel& model) {
    if (model.empty) return {};
    const AverageSettings& a = model.averages;
    std::vector<GraphLine> lines;
    if (model.drawn == DrawnAverages::Two) {
        lines.push_back({GraphSlot::Average2, firstAverageDay(model, a.averageDays2)});
        lines.push_back({GraphSlot::Average1, firstAverageDay(model, a.averageDays1)});
    } else if (model.drawn == DrawnAverages::One) {
        lines.push_back({GraphSlot::Average1, firstAverageDay(model, a.averageDays2)});
    }
    lines.push_back({GraphSlot::Price, model.graphStart});
    return lines;
}

float slotValue(const GraphPoint& point, GraphSlot slot) {
    switch (slot) {
    case GraphSlot::Average1:
        return point.average1;
    case GraphSlot::Average2:
        return point.average2;
    case GraphSlot::Price:
        break;
    }
    return point.price;
}

// Needs a model that is not empty. Prices from 100 to 120 give a range of 99.75 to 120.25, and a
// flat line at 100 gives 99.75 to 100.25, so GraphGeometry has a range above zero to divide by.
void setValueRange(GraphModel& model) {
    float low = model.graphSeries[model.graphStart].price;
    float high = low;
    for (const GraphLine& line : graphLines(model)) {
        // Starting at the line's own first day leaves out the lead-in days, which hold prices but
        // are not drawn.
        for (int d = line.firstDay; d < DayCount; ++d) {
            const float v = slotValue(model.graphSeries[d], line.slot);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    model.graphHigh = (std::floor(high * 4.0f) + 1.0f) / 4.0f;
    model.graphLow = (std::nearbyint(low * 4.0f) - 1.0f) / 4.0f;
}

} // namespace sv
