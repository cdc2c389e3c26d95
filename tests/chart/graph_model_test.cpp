#include "chart/graph_model.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::averageOf;
using testing::pence;
using testing::shareOf;

// A share priced every day; the price wanders in quarter pence so averages are not trivial.
PackedPrice wandering(int d) {
    return pence(100 + (d * 7) % 23, d % 4);
}

// Returns the mean of the model's prices over days last - n + 1 .. last, summed exactly.
float meanPrice(const GraphModel& model, int last, int n) {
    long double sum = 0;
    for (int d = last - n + 1; d <= last; ++d)
        sum += model.graphSeries[d].price;
    return static_cast<float>(sum / n);
}

TEST(CalculateGraph, WindowFollowsTheMonths) {
    struct Case {
        int months, graphDays, windowStart;
    } cases[] = {{36, 750, 0},  {12, 250, 500}, {1, 20, 730},
                 {35, 729, 21}, {0, 20, 730},   {99, 750, 0}};
    for (const Case& c : cases) {
        const GraphModel model = calculateGraph(shareOf(wandering), {28, 87, true}, c.months);
        EXPECT_EQ(model.graphDays, c.graphDays) << c.months << " months";
        EXPECT_EQ(model.windowStart, c.windowStart) << c.months << " months";
        EXPECT_EQ(model.graphStart, c.windowStart) << c.months << " months";
    }
}

TEST(CalculateGraph, SimpleAveragesReadOnlyTheDaysJustBeforeTheWindow) {
    const GraphModel model = calculateGraph(shareOf(wandering), {20, 50, true}, 12);
    EXPECT_EQ(model.firstSeriesDay, 451);
    EXPECT_EQ(model.graphSeries[450].price, 0.0f);
    EXPECT_EQ(firstAverageDay(model, 20), 500);
    EXPECT_EQ(firstAverageDay(model, 50), 500);
    for (int day : {500, 501, 623, 749}) {
        EXPECT_EQ(model.graphSeries[day].average1, meanPrice(model, day, 20)) << day;
        EXPECT_EQ(model.graphSeries[day].average2, meanPrice(model, day, 50)) << day;
    }
}

TEST(CalculateGraph, ExponentialAveragesStartFromTheFirstPricedDay) {
    // Listed on day 100 at 8, 16, 24, then 32 for ever: with n = 3 (alpha 1/2) the average is
    // seeded with 16 on day 102 and halves its distance to 32 every day after.
    const auto share = shareOf([](int d) -> PackedPrice {
        if (d < 100) return 0;
        return d < 103 ? pence(8 * (d - 99)) : pence(32);
    });
    const GraphModel model = calculateGraph(share, {3, 5, false}, 12);
    EXPECT_EQ(model.firstSeriesDay, 100);
    EXPECT_EQ(model.graphStart, 500);
    EXPECT_EQ(model.graphSeries[102].average1, 16.0f);
    EXPECT_EQ(model.graphSeries[103].average1, 24.0f);
    EXPECT_EQ(model.graphSeries[104].average1, 28.0f);
    EXPECT_EQ(firstAverageDay(model, 3), 500);
}

TEST(CalculateGraph, AShareListedInsideTheWindowIsDrawnFromItsFirstPrice) {
    const auto share = shareOf([](int d) { return d < 600 ? PackedPrice{0} : pence(40 + d % 5); });
    for (bool simple : {true, false}) {
        const GraphModel model = calculateGraph(share, {5, 10, simple}, 12);
        EXPECT_EQ(model.firstSeriesDay, 600);
        EXPECT_EQ(model.graphStart, 600);
        EXPECT_EQ(firstAverageDay(model, 5), 604);
        EXPECT_EQ(firstAverageDay(model, 10), 609);
        EXPECT_EQ(model.graphSeries[609].average2, meanPrice(model, 609, 10));
    }
}

TEST(CalculateGraph, ADayWithoutAPriceRepeatsTheLastPrice) {
    const auto share = shareOf([](int d) {
        if (d >= 700 && d < 705) return PackedPrice{0};
        return d < 705 ? pence(10) : pence(20);
    });
    const GraphModel model = calculateGraph(share, {3, 6, true}, 12);
    for (int d = 700; d < 705; ++d)
        EXPECT_EQ(model.graphSeries[d].price, 10.0f) << d;
    EXPECT_EQ(model.graphSeries[704].average1, 10.0f);
    EXPECT_EQ(model.graphSeries[704].average2, 10.0f);
    EXPECT_EQ(model.graphSeries[705].price, 20.0f);
}

TEST(CalculateGraph, TheLengthsDecideWhichAveragesAreDrawn) {
    struct Case {
        int days1, days2;
        DrawnAverages drawn;
        std::vector<GraphSlot> lines;
        int average1Length; // the length average1 holds; 0 when it is not computed
    } cases[] = {
        {28,
         87,
         DrawnAverages::Two,
         {GraphSlot::Average2, GraphSlot::Average1, GraphSlot::Price},
         28},
        {20, 20, DrawnAverages::One, {GraphSlot::Average1, GraphSlot::Price}, 20},
        {1, 20, DrawnAverages::One, {GraphSlot::Average1, GraphSlot::Price}, 20},
        {1, 1, DrawnAverages::None, {GraphSlot::Price}, 0},
    };
    for (const Case& c : cases) {
        const GraphModel model = calculateGraph(shareOf(wandering), {c.days1, c.days2, true}, 12);
        EXPECT_EQ(model.drawn, c.drawn) << c.days1 << "/" << c.days2;
        std::vector<GraphSlot> slots;
        for (const GraphLine& line : graphLines(model))
            slots.push_back(line.slot);
        EXPECT_EQ(slots, c.lines) << c.days1 << "/" << c.days2;
        const float expected = c.average1Length ? meanPrice(model, 700, c.average1Length) : 0;
        EXPECT_EQ(model.graphSeries[700].average1, expected) << c.days1 << "/" << c.days2;
        if (c.drawn != DrawnAverages::Two) {
            EXPECT_EQ(model.graphSeries[700].average2, 0.0f);
        }
    }
}

TEST(CalculateGraph, AnAverageLongerThanThePricedDaysIsNeitherComputedNorDrawn) {
    const auto share = shareOf([](int d) { return d < 700 ? PackedPrice{0} : pence(50); });
    const GraphModel model = calculateGraph(share, {10, 60, false}, 36);
    ASSERT_EQ(graphLines(model).size(), 3u);
    EXPECT_GE(graphLines(model)[0].firstDay, DayCount);
    for (int d = 700; d < DayCount; ++d)
        EXPECT_EQ(model.graphSeries[d].average2, 0.0f);
    EXPECT_EQ(model.graphSeries[749].average1, 50.0f);
}

TEST(CalculateGraph, AShareWithoutAnyPriceGivesAnEmptyGraph) {
    for (bool simple : {true, false}) {
        const GraphModel model =
            calculateGraph(shareOf([](int) { return PackedPrice{0}; }), {28, 87, simple}, 36);
        EXPECT_TRUE(model.empty);
        EXPECT_TRUE(graphLines(model).empty());
    }
    EXPECT_TRUE(calculateGraph(ChartSubject{}, {}, 36).empty);
}

TEST(CalculateGraph, ACellOnlyOnTheLastDayGivesAOnePointGraphWithNoLine) {
    const auto share =
        shareOf([](int d) { return d == DayCount - 1 ? pence(7, 2) : PackedPrice{0}; });
    const GraphModel model = calculateGraph(share, {28, 87, true}, 36);
    EXPECT_FALSE(model.empty);
    EXPECT_EQ(model.graphStart, DayCount - 1);
    EXPECT_EQ(model.graphLow, 7.25f);
    EXPECT_EQ(model.graphHigh, 7.75f);
}

TEST(CalculateGraph, TheCategoryAverageIsTakenAsItIs) {
    const GraphModel model = calculateGraph(
        averageOf([](int d) { return d == 600 ? 0.0f : 12.7f; }), {28, 87, true}, 12);
    EXPECT_EQ(model.graphStart, 500);
    EXPECT_EQ(model.graphSeries[600].price, 0.0f);
    EXPECT_EQ(model.graphSeries[601].price, 12.7f);
}

} // namespace
} // namespace sv
