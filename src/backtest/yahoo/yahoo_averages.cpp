#include "yahoo_averages.h"

#include "analysis/average_run.h"

namespace sv {

namespace {

// A Yahoo series is seeded on its n-th entry with the mean of the first n, as the graph
// seeds a series that starts inside its window. Yahoo prices are not quarter pence, so the
// simple average takes the exact long-double slide.
void yahooAverage(std::span<GraphPoint> series, int n, int slot, bool simple) {
    const int length = static_cast<int>(series.size());
    if (n < 1 || n > length) return;
    const auto price = [&](int j) { return series[static_cast<std::size_t>(j)].price; };
    const auto out = [&](int j) -> float& {
        GraphPoint& point = series[static_cast<std::size_t>(j)];
        return slot == 1 ? point.average1 : point.average2;
    };
    runAverage(price, out, n, n - 1, length, simple, false);
}

} // namespace

void computeYahooAverages(std::span<GraphPoint> series, const AverageSettings& averages) {
    switch (drawnAverages(averages)) {
    case DrawnAverages::Two:
        yahooAverage(series, averages.averageDays1, 1, averages.simpleAverages);
        yahooAverage(series, averages.averageDays2, 2, averages.simpleAverages);
        break;
    case DrawnAverages::One:
        yahooAverage(series, averages.averageDays2, 1, averages.simpleAverages);
        break;
    case DrawnAverages::None:
        break;
    }
}

} // namespace sv
