#include "graph_tip.h"

#include "graph_geometry.h"
#include "graph_scale.h"
#include "store/packed.h"

#include <cmath>

namespace sv {

std::optional<int> tipDay(const GraphModel& model, int x, int y, int width, int height) {
    const int plotWidth = width - GraphLeft - GraphRight;
    if (plotWidth <= 0) return std::nullopt;
    if (x < GraphLeft || x >= width - GraphRight || y <= 0 || y >= height - 2) return std::nullopt;
    // With days packed tighter than two pixels nearest-day rounding can miss the last day (at
    // 36 months on 441 pixels its column is also the day before's, which the rounding gives):
    // so the last day's column, and the plot right of it, show the last day.
    if (x >= GraphGeometry(model, width, height).x(DayCount - 1)) return DayCount - 1;
    const long product = static_cast<long>(x - GraphLeft) * model.graphDays;
    const long k = std::lrint(static_cast<long double>(product) / plotWidth);
    if (k >= model.graphDays) return std::nullopt;
    return static_cast<int>(k) + model.windowStart;
}

std::string tipText(const GraphModel& model, int day) {
    const DateParts date = unpackDate(model.dates[day]);
    std::string text = std::to_string(date.day) + "-" + std::string(monthName(date.month)) + "-" +
                       std::to_string(MarketYearBase + date.yearField) + ": ";
    if (model.empty || day < model.graphStart) return text + "-";
    return text + priceText(model.graphSeries[day].price);
}

TipPlace tipPlace(int x, int y, int graphLeft, int graphTop, int tipWidth, int tipHeight) {
    return {x + graphLeft - tipWidth + 15, y + graphTop - tipHeight + 38};
}

} // namespace sv
