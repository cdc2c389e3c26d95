#include "chart/graph_model.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::averageOf;
using testing::pence;
using testing::shareOf;

TEST(ValueRange, RoundsOutToQuarterPence) {
    struct Case {
        float low, high, graphLow, graphHigh;
    } cases[] = {
        {100.0f, 123.5f, 99.75f, 123.75f},
        {100.1f, 123.6f, 99.75f, 123.75f},
        {100.125f, 123.75f, 99.75f, 124.0f}, // an eighth rounds to the even quarter count
        {100.375f, 123.74f, 100.25f, 123.75f},
        {7.0f, 7.0f, 6.75f, 7.25f}, // a flat series still gets a band
    };
    for (const Case& c : cases) {
        // The extremes lie inside the window, far from its ends.
        const auto values = [&](int d) {
            return d == 600 ? c.low : d == 650 ? c.high : (c.low + c.high) / 2;
        };
        const GraphModel model = calculateGraph(averageOf(values), {1, 1, true}, 12);
        EXPECT_EQ(model.graphLow, c.graphLow) << c.low;
        EXPECT_EQ(model.graphHigh, c.graphHigh) << c.high;
    }
}

TEST(ValueRange, CoversTheAveragesOnlyOnTheDaysTheyAreDrawn) {
    // 200 before the window, 100 in it: the 50-day average enters the window near 200.
    const auto share = shareOf([](int d) { return d < 500 ? pence(200) : pence(100); });
    const GraphModel model = calculateGraph(share, {10, 50, true}, 12);
    EXPECT_EQ(model.graphSeries[500].average2, 198.0f);
    EXPECT_EQ(model.graphHigh, 198.25f);
    EXPECT_EQ(model.graphLow, 99.75f);

    // Inside the window before its first price a share has no values at all.
    const auto late = shareOf([](int d) { return d < 600 ? PackedPrice{0} : pence(40 + d % 3); });
    const GraphModel lateModel = calculateGraph(late, {5, 10, false}, 12);
    EXPECT_EQ(lateModel.graphLow, 39.75f);
    EXPECT_EQ(lateModel.graphHigh, 42.25f);
}

TEST(ValueRange, LeavesOutValuesBeforeTheWindow) {
    const auto share = shareOf([](int d) { return d < 500 ? pence(900) : pence(100); });
    const GraphModel model = calculateGraph(share, {1, 1, true}, 12);
    EXPECT_EQ(model.graphHigh, 100.25f);
}

} // namespace
} // namespace sv
