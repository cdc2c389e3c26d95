/*
 * Fills moving averages into a price series in place. The settings choose which lengths run and
 * which slot each fills; a run seeds entry n - 1 from the first n prices, then slides a sum or
 * applies a recurrence to the end.
 */
#include "yahoo_averages.h"

#include "analysis/average_steps.h"
#include "analysis/moving_averages.h"

namespace sv {

namespace {

using namespace steps;

float& slotOf(GraphPoint& point, int slot) {
    return slot == 1 ? point.average1 : point.average2;
}

void yahooAverage(std::span<GraphPoint> series, int n, int slot, bool simple) {
    const int length = static_cast<int>(series.size());
    // On this return the slot keeps what it held; past it, entry n - 1 exists.
    if (n < 1 || n > length) return;
    auto at = [&](int j) -> GraphPoint& { return series[static_cast<std::size_t>(j)]; };
    float sum = 0;
    for (int j = 0; j < n; ++j)
        sum = addRounded(sum, at(j).price);
    slotOf(at(n - 1), slot) = quotient(sum, n);
    if (simple) {
        // With n = 3 and prices 1, 2, 3, 6, the sum goes from 6 to 6 + 6 - 1 = 11.
        for (int j = n; j < length; ++j) {
            // The entering price is added and the leaving one subtracted in one rounding.
            sum = static_cast<float>(Extended(sum) + at(j).price - at(j - n).price);
            slotOf(at(j), slot) = quotient(sum, n);
        }
        return;
    }
    const float alpha = smoothingFactors(n, n).alpha1;
    // Reads the average just written at j - 1, so the seed must come first and j must ascend.
    for (int j = n; j < length; ++j)
        slotOf(at(j), slot) = recurrence(slotOf(at(j - 1), slot), at(j).price, alpha);
}

} // namespace

void computeYahooAverages(std::span<GraphPoint> series, const AverageSettings& averages) {
    switch (drawnAverages(averages)) {
    case DrawnAverages::Two:
        yahooAverage(series, averages.averageDays1, 1, averages.simpleAverages);
        yahooAverage(series, averages.averageDays2, 2, averages.simpleAverages);
        break;
    case DrawnAverages::One:
        // A lone average takes the second length but fills the first slot.
        yahooAverage(series, averages.averageDays2, 1, averages.simpleAverages);
        break;
    case DrawnAverages::None:
        break;
    }
}

} // namespace sv
