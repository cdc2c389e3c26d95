#include "chart/graph_geometry.h"
#include "chart/graph_tip.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::pence;
using testing::shareOf;

TEST(TipDay, NoTipOutsideThePlotOrOnTheEdgeRows) {
    const GraphModel model = calculateGraph(shareOf([](int) { return pence(5); }), {}, 36);
    struct Case {
        int x, y;
        bool shown;
    } cases[] = {
        {47, 100, false}, {48, 100, true},  {430, 100, true},  {431, 100, false}, {200, 0, false},
        {200, 1, true},   {200, 366, true}, {200, 367, false}, {-5, -5, false},   {600, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tipDay(model, c.x, c.y, 441, 369).has_value(), c.shown) << c.x << "," << c.y;
}

TEST(TipDay, RoundsThePointerToTheNearestDayHalvesToEven) {
    // A plot 40 pixels wide for a 20-day month: two pixels a day.
    const GraphModel model = calculateGraph(shareOf([](int) { return pence(5); }), {}, 1);
    struct Case {
        int x;
        std::optional<int> day;
    } cases[] = {{48, 730}, {49, 730}, {50, 731}, {51, 732},
                 {53, 732}, {85, 748}, {86, 749}, {87, 749}};
    for (const Case& c : cases)
        EXPECT_EQ(tipDay(model, c.x, 50, 98, 369), c.day) << c.x;
    EXPECT_EQ(tipDay(model, 48, 50, 58, 369), std::nullopt); // no plot at all
}

TEST(TipDay, ThePlotsLastColumnReachesTheLastDay) {
    // Under two pixels a day the nearest day to the last column is the day before the last
    // (at 36 months on 441 pixels both are drawn in column 430).
    for (int months : {1, 12, 36}) {
        const GraphModel model = calculateGraph(shareOf([](int) { return pence(5); }), {}, months);
        for (int width : {334, 441, 600, 1200}) {
            const int lastColumn = GraphGeometry(model, width, 369).x(DayCount - 1);
            EXPECT_EQ(tipDay(model, width - 11, 100, width, 369), DayCount - 1)
                << months << " " << width;
            EXPECT_EQ(tipDay(model, lastColumn, 100, width, 369), DayCount - 1)
                << months << " " << width;
        }
    }
}

TEST(TipText, ReadsDateAndPrice) {
    auto share = shareOf([](int d) { return d < 600 ? PackedPrice{0} : pence(123, 2); });
    share.dates[700] = packDate(7, 3, 5);
    share.dates[550] = packDate(14, 11, 4);
    const GraphModel model = calculateGraph(share, {}, 12);
    EXPECT_EQ(tipText(model, 700), "7-Mar-2005: 123\xBD");
    EXPECT_EQ(tipText(model, 550), "14-Nov-2004: -"); // before the share's first price
}

TEST(TipPlace, PutsTheTipBelowAndLeftOfThePointer) {
    EXPECT_EQ(tipPlace(100, 50, 376, 96, 90, 17),
              (TipPlace{376 + 100 - 90 + 15, 96 + 50 - 17 + 38}));
}

} // namespace
} // namespace sv
