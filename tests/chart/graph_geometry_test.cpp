#include "chart/graph_geometry.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

GraphModel modelOf(int months, float low, float high) {
    GraphModel model;
    model.graphDays = graphDaysFor(months);
    model.windowStart = DayCount - model.graphDays;
    model.graphStart = model.windowStart;
    model.graphLow = low;
    model.graphHigh = high;
    return model;
}

TEST(GraphGeometry, TheWindowSpansThePlotBetweenTheMargins) {
    for (int months : {1, 12, 36}) {
        for (int width : {334, 441, 1200}) {
            const GraphModel model = modelOf(months, 10, 20);
            const GraphGeometry g(model, width, 369);
            EXPECT_EQ(g.x(model.windowStart), 48) << months << " " << width;
            EXPECT_EQ(g.x(DayCount), width - 10) << months << " " << width;
        }
    }
    const GraphGeometry g(modelOf(36, 10, 20), 441, 369);
    EXPECT_EQ(g.baseLine(), 352);
    EXPECT_EQ(g.y(10), 352);
    EXPECT_EQ(g.y(20), 10);
}

TEST(GraphGeometry, TheLastDayStaysInThePlot) {
    // Below half a pixel a day the last day rounds to width - 10, the first margin column.
    struct Case {
        int months, width, lastColumn;
    } cases[] = {{36, 334, 323}, {36, 432, 421}, {36, 433, 422},
                 {36, 441, 430}, {12, 441, 429}, {1, 441, 412}};
    for (const Case& c : cases) {
        const GraphModel model = modelOf(c.months, 10, 20);
        const GraphGeometry g(model, c.width, 369);
        EXPECT_EQ(g.x(DayCount - 1), c.lastColumn) << c.months << " " << c.width;
        EXPECT_LE(g.x(DayCount - 2), g.x(DayCount - 1)) << c.months << " " << c.width;
        EXPECT_EQ(g.x(DayCount), c.width - 10) << c.months << " " << c.width;
    }
}

TEST(GraphGeometry, HalfPixelsRoundToEven) {
    // 375 pixels for 750 days and 342 pixels for 684 pence: half a pixel a day and a penny.
    const GraphGeometry g(modelOf(36, 0, 684), 433, 369);
    struct Case {
        int step, offset;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {9, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.x(c.step), 48 + c.offset) << c.step;
        EXPECT_EQ(g.y(static_cast<float>(c.step)), g.baseLine() - c.offset) << c.step;
    }
}

TEST(LinePoints, StartOnePixelRightOfTheFirstDay) {
    GraphModel model = modelOf(1, 0, 27);
    for (int d = 0; d < DayCount; ++d)
        model.graphSeries[d] = {static_cast<float>(d % 20), 0, 5};
    const GraphGeometry g(model, 441, 369);
    const auto points = linePoints(model, g, {GraphSlot::Price, 740});
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points[0], (PixelPoint{g.x(740) + 1, g.y(0)}));
    EXPECT_EQ(points[1], (PixelPoint{g.x(741), g.y(1)}));
    EXPECT_EQ(points[9], (PixelPoint{g.x(749), g.y(9)}));
    EXPECT_EQ(linePoints(model, g, {GraphSlot::Average2, 748})[1].y, g.y(5));
    EXPECT_TRUE(linePoints(model, g, {GraphSlot::Price, DayCount - 1}).empty());
}

} // namespace
} // namespace sv
