#include "graph_geometry.h"

#include <algorithm>
#include <cmath>

namespace sv {

GraphGeometry::GraphGeometry(const GraphModel& model, int width, int height)
    : width_(width), height_(height), windowStart_(model.windowStart), graphLow_(model.graphLow),
      xs_(static_cast<float>(static_cast<long double>(width - GraphLeft - GraphRight) /
                             model.graphDays)),
      ys_(static_cast<float>(static_cast<long double>(height - GraphBottom - GraphTop) /
                             (model.graphHigh - model.graphLow))) {}

// The products are formed in extended precision, where they are exact, so that the halves
// that round to even are the true halves.
int GraphGeometry::x(int day) const {
    const int column =
        GraphLeft +
        static_cast<int>(std::lrint(static_cast<long double>(day - windowStart_) * xs_));
    // With less than half a pixel a day the last day would round into the right margin (at 36
    // months every box narrower than 433 pixels), past the end of the axis and of the tip.
    return day < DayCount ? std::min(column, lastPlotColumn()) : column;
}

int GraphGeometry::y(float value) const {
    const long double offset = static_cast<long double>(value) - graphLow_;
    return baseLine() - static_cast<int>(std::lrint(offset * ys_));
}

std::vector<PixelPoint> linePoints(const GraphModel& model, const GraphGeometry& geometry,
                                   const GraphLine& line) {
    const int s = line.firstDay;
    if (s >= DayCount - 1) return {};
    std::vector<PixelPoint> points;
    points.reserve(static_cast<std::size_t>(DayCount - s));
    points.push_back({geometry.x(s) + 1, geometry.y(slotValue(model.graphSeries[s], line.slot))});
    for (int d = s + 1; d < DayCount; ++d)
        points.push_back({geometry.x(d), geometry.y(slotValue(model.graphSeries[d], line.slot))});
    return points;
}

} // namespace sv
