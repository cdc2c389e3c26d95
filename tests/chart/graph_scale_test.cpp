/*
 * Checks how a graph's axes are divided: the step, text and pixel position of the value ticks on
 * the left, and the lines and labels of the months below the plot. Most tests build a GraphModel
 * by hand with modelOf, setting window, range and dates but no prices, and pass it with a
 * GraphGeometry to valueTicks or monthDivisions. Text is measured by sixPixels, so expected
 * positions follow from the number of characters. The functions for the step, the value text and
 * the month count take plain values and need no model.
 */
#include "chart/graph_scale.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// Six pixels a character, so that label positions can be worked out by hand.
int sixPixels(std::string_view text) {
    return 6 * static_cast<int>(text.size());
}

// The window is the last graphDays of the DayCount days: three months give 62 days, so it starts
// at day 688 of 750. The series is left unfilled, so the model suits only code that reads days,
// range and dates.
GraphModel modelOf(int months, float low, float high, const MarketDates& dates) {
    GraphModel model;
    model.graphDays = graphDaysFor(months);
    model.windowStart = DayCount - model.graphDays;
    model.graphStart = model.windowStart;
    model.graphLow = low;
    model.graphHigh = high;
    model.dates = dates;
    return model;
}

// A step is passed over once the range holds more than 13 of it: 3.25 / 0.25 is exactly 13 and
// keeps 0.25, while 3.5 / 0.25 is 14 and moves on to 0.5. At 20000 a step of 1000 gives 20
// intervals and is still the one returned.
TEST(ValueStep, TakesTheFirstStepWithAtMostThirteenIntervals) {
    struct Case {
        float range, step;
    } cases[] = {
        {0.25f, 0.25f}, {3, 0.25f},  {3.25f, 0.25f}, {3.5f, 0.5f},  {10, 1},       {13, 1},
        {13.5f, 2},     {26.25f, 5}, {6500, 500},    {13000, 1000}, {20000, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueStep(40, 40 + c.range), c.step) << c.range;
}

TEST(ValueText, WritesTheShortestGeneralForm) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.25f, "0.25"},  {7.5f, "7.5"},     {120, "120"},
                 {16000, "16000"}, {-0.25f, "-0.25"}, {0, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.value), c.text);
}

// The range of 10.5 takes step 1, so the ticks are the eleven whole numbers from 100 to 110. The
// label "100" is 18 pixels wide and ends 8 pixels left of the plot's edge at 48, so it starts at
// 22.
TEST(ValueTicks, RunFromTheFirstStepInsideTheRange) {
    const GraphModel model = modelOf(36, 99.75f, 110.25f, {});
    const GraphGeometry g(model, 441, 369);
    const auto ticks = valueTicks(model, g, sixPixels);
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks.front().value, 100.0f);
    EXPECT_EQ(ticks.back().value, 110.0f);
    EXPECT_EQ(ticks.front().y, g.y(100));
    EXPECT_EQ(ticks.front().label, "100");
    EXPECT_EQ(ticks.front().labelX, 48 - 18 - 8);
    EXPECT_EQ(ticks.front().labelY, g.y(100) - 6);
}

TEST(ValueTicks, CoverRangesAroundZeroAndOnTheirEnds) {
    struct Case {
        float low, high;
        std::vector<float> values;
    } cases[] = {
        {-0.25f, 0.25f, {-0.25f, 0, 0.25f}},                  // an empty category: every value 0
        {-0.25f, 3.5f, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f}}, // step 0.5 starts at 0, not -0
        {2, 4, {2, 2.25f, 2.5f, 2.75f, 3, 3.25f, 3.5f, 3.75f, 4}},
    };
    for (const Case& c : cases) {
        const GraphModel model = modelOf(36, c.low, c.high, {});
        std::vector<float> values;
        for (const ValueTick& tick : valueTicks(model, GraphGeometry(model, 441, 369), sixPixels))
            values.push_back(tick.value);
        EXPECT_EQ(values, c.values) << c.low << ".." << c.high;
    }
    // As floats -0 and 0 compare equal, so the list above would pass with either; the label text
    // tells them apart.
    const GraphModel model = modelOf(36, -0.25f, 3.5f, {});
    EXPECT_EQ(valueTicks(model, GraphGeometry(model, 441, 369), sixPixels)[0].label, "0");
}

TEST(MonthDivisions, StandAtTheWindowStartAndAtEachNewMonth) {
    // Three months of 20 market days in a one-month window (20 days) plus the two before.
    const auto dates = testing::monthsOfLengths({25, 20, 20, 20});
    const GraphModel model = modelOf(3, 1, 2, dates); // 62 days: 2 of month 9, then 10, 11, 12
    const GraphGeometry g(model, 441, 369);
    const auto divisions = monthDivisions(model, g, 3, sixPixels);
    ASSERT_EQ(divisions.size(), 4u);
    // Month 9 began before the window, so its line stands at the plot's left edge. The others
    // stand on the first day of their month: 750 - 60 is 690, then 20 days more each time.
    const int expectedX[] = {48, g.x(690), g.x(710), g.x(730)};
    const int expectedMonth[] = {9, 10, 11, 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(divisions[i].x, expectedX[i]) << i;
        EXPECT_EQ(divisions[i].month, expectedMonth[i]) << i;
    }
    // The first stretch (two days, 12 pixels) cannot hold "Sep" (18 pixels).
    EXPECT_FALSE(divisions[0].labelShown);
    ASSERT_TRUE(divisions[1].labelShown);
    EXPECT_EQ(divisions[1].label, "Oct");
    EXPECT_EQ(divisions[1].labelX, (g.x(690) + g.x(710) - 18) / 2);
    EXPECT_EQ(divisions[1].labelY, g.baseLine() + 2);
    // No line follows the last month, so its label is centred between its own line and the plot's
    // right end, 431.
    EXPECT_EQ(divisions[3].labelX, (g.x(730) + 431 - 18) / 2);
}

// The plot is 58 pixels narrower than the graph, so 441 leaves 383. That is 25.5 pixels a month at
// 15 months, enough for "Mar", but 23.9 at 16; at width 420, 15 months get 24.1, too few.
TEST(MonthDivisions, LabelWithOneLetterWhenMonthsAreNarrow) {
    const auto dates = testing::weekdaysFrom(std::chrono::year{2004} / 1 / 2);
    struct Case {
        int width, months;
        const char* label;
    } cases[] = {
        {441, 36, "M"}, {441, 12, "Mar"}, {441, 15, "Mar"}, {441, 16, "M"}, {420, 15, "M"}};
    for (const Case& c : cases) {
        const GraphModel model = modelOf(c.months, 1, 2, dates);
        const auto divisions =
            monthDivisions(model, GraphGeometry(model, c.width, 369), c.months, sixPixels);
        bool found = false;
        for (const MonthDivision& division : divisions) {
            if (division.month != 3) continue;
            EXPECT_EQ(division.label, c.label) << c.width << " " << c.months;
            found = true;
        }
        // In a window without a March the loop would check nothing and pass, so finding one is
        // asserted too.
        EXPECT_TRUE(found);
    }
}

TEST(MonthDivisions, EveryMonthOfThreeYearsHasItsLine) {
    const auto dates = testing::weekdaysFrom(std::chrono::year{2004} / 1 / 2);
    const GraphModel model = modelOf(36, 1, 2, dates);
    const auto divisions = monthDivisions(model, GraphGeometry(model, 441, 369), 36, sixPixels);
    int changes = 0;
    for (int d = 1; d < DayCount; ++d)
        changes += unpackDate(dates[d]).month != unpackDate(dates[d - 1]).month;
    EXPECT_EQ(divisions.size(), static_cast<std::size_t>(changes + 1));
    for (std::size_t i = 1; i < divisions.size(); ++i)
        EXPECT_GT(divisions[i].x, divisions[i - 1].x);
}

TEST(LabelMonthsFromText, FallsBackToTwelve) {
    struct Case {
        const char* text;
        int months;
    } cases[] = {{"36", 36}, {"1", 1}, {"40", 40}, {"", 12}, {"abc", 12}, {"0", 12}, {"-3", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(labelMonthsFromText(c.text), c.months) << c.text;
}

} // namespace
} // namespace sv
