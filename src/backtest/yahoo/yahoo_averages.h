#pragma once

#include "analysis/average_settings.h"
#include "chart/graph_model.h"

#include <span>

namespace sv {

// Fills average1 and average2 of a Yahoo series in place, as the graph draws them: both
// averages when 1 < averageDays1 < averageDays2, else the averageDays2-day average in
// average1 when averageDays2 >= 2. Each average is seeded with the mean of the first n
// entries, whatever their prices (0 counts as 0), and runs to the last entry; an average
// longer than the series is not computed. Allocates nothing, so a search over many pairs of
// lengths can call it on one buffer.
void computeYahooAverages(std::span<GraphPoint> series, const AverageSettings& averages);

} // namespace sv
