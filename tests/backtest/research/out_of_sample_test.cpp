// The out-of-sample check: a search held to the window's first part, its best pair traded on
// the days after the split as a graph window opening there.
#include "backtest/research/out_of_sample.h"
#include "backtest/search/profit_search.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <numbers>

namespace sv {
namespace {

BacktestSettings overallProfit() {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    return settings;
}

// Rising in waves for the first 500 days, where following the averages pays; then a
// falling saw, each tooth a jump up and a long slide to below the last, where every rise
// the averages follow is sold lower.
PriceRow turningShare() {
    PriceRow row{};
    for (int d = 0; d < 500; ++d)
        row[std::size_t(d)] = testing::cellOf(
            std::round(100 + 0.5 * d + 20 * std::sin(2 * std::numbers::pi * d / 50)));
    for (int d = 500; d < DayCount; ++d) {
        const int tooth = (d - 500) / 25, day = (d - 500) % 25;
        row[std::size_t(d)] = testing::cellOf(380 - 20 * tooth - 2 * day);
    }
    return row;
}

TEST(SplitWindow, KeepsTheLastPartOfTheGraphWindowOut) {
    struct Case {
        int months;
        double holdout;
        int windowStart, splitDay;
    };
    for (const Case& c : {Case{36, DefaultHoldout, 0, 500}, Case{12, 0.25, 500, 688},
                          Case{1, 0.01, 730, 749}, Case{1, 0.99, 730, 731}}) {
        const SampleSplit split = splitWindow(c.months, c.holdout);
        EXPECT_EQ(split.windowStart, c.windowStart) << c.months << " " << c.holdout;
        EXPECT_EQ(split.splitDay, c.splitDay) << c.months << " " << c.holdout;
    }
}

TEST(OutOfSample, TheBestPairInSampleCanLoseOnTheDaysKeptOut) {
    const PriceRow row = turningShare();
    const MarketDates dates = testing::storeOf({}).marketDates;
    PairSearcher searcher;
    const OutOfSampleCheck check = checkOutOfSample(SeriesSource::share(row), dates,
                                                    overallProfit(), DefaultHoldout, searcher);
    EXPECT_EQ(check.split.splitDay, 500);
    ASSERT_TRUE(check.inSample.found());
    EXPECT_GT(check.inSample.value, 0);
    EXPECT_GT(check.outOfSample.summary.trades, 0);
    EXPECT_LT(check.outOfSampleValue, 0);
    EXPECT_EQ(check.outOfSampleValue, check.outOfSample.summary.percent);
    for (const Trade& trade : check.outOfSample.trades) {
        EXPECT_GE(trade.entryDay, 500);
        EXPECT_EQ(trade.entryDate, dates[std::size_t(trade.entryDay)]);
    }
    // The search saw nothing after the split: the same share with the later days changed
    // finds the same pair.
    PriceRow other = row;
    for (int d = 500; d < DayCount; ++d)
        other[std::size_t(d)] = testing::cellOf(300);
    const BestPair again = PairSearcher().search(SeriesSource::share(other), overallProfit(), 500);
    EXPECT_EQ(again.first, check.inSample.first);
    EXPECT_EQ(again.second, check.inSample.second);
}

// A share's averages at the split come from the prices before it: the days after the split
// trade exactly as the whole window's graph series does from the split on.
TEST(OutOfSample, AveragesAtTheSplitAreThoseOfThePricesBeforeIt) {
    for (bool simple : {true, false}) {
        const PriceRow row = turningShare();
        const AverageSettings averages{7, 30, simple};
        GraphModel split;
        const int start = fillOutOfSampleSeries(split, SeriesSource::share(row), averages, 500);
        GraphModel whole;
        fillGraphSeries(whole, SeriesSource::share(row), averages, 36);
        EXPECT_EQ(start, 500);
        for (int d = 500; d < DayCount; ++d) {
            const auto i = std::size_t(d);
            ASSERT_EQ(split.graphSeries[i].average1, whole.graphSeries[i].average1) << d;
            ASSERT_EQ(split.graphSeries[i].average2, whole.graphSeries[i].average2) << d;
        }
    }
}

TEST(OutOfSample, ReportPutsBothResultsSideBySideBeforeTheTrades) {
    const PriceStore store = testing::storeOf({});
    PairSearcher searcher;
    const BacktestSettings settings = overallProfit();
    const OutOfSampleCheck check = checkOutOfSample(SeriesSource::share(turningShare()),
                                                    store.marketDates, settings, 0.5, searcher);
    const std::vector<std::string> lines = outOfSampleReport(check, store.marketDates, settings);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind("Out-of-sample check: optimised on the first 375 market days (", 0),
              0u)
        << lines[0];
    const std::string pair =
        std::to_string(check.inSample.first) + ", " + std::to_string(check.inSample.second);
    EXPECT_NE(lines[3].find(pair), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4].rfind("Overall profit", 0), 0u);
    EXPECT_NE(lines[4].find(std::to_string(check.outOfSampleValue) + "%"), std::string::npos);
    EXPECT_EQ(lines[7], "Trades executed (period held & profit):");
    EXPECT_EQ(lines.back(), std::string(67, '-'));

    // A flat share has no profitable pair: the check says so and trades nothing.
    const OutOfSampleCheck flat =
        checkOutOfSample(SeriesSource::share(testing::stepRow(100, 100, 0)), store.marketDates,
                         settings, 0.5, searcher);
    EXPECT_FALSE(flat.inSample.found());
    const std::vector<std::string> none = outOfSampleReport(flat, store.marketDates, settings);
    EXPECT_EQ(none[2], "No pair of averages made a profit in sample.");
}

TEST(OutOfSample, TheTableRowsOfTheReportSplitIntoTheirCells) {
    const PriceStore store = testing::storeOf({});
    PairSearcher searcher;
    const OutOfSampleCheck check = checkOutOfSample(
        SeriesSource::share(turningShare()), store.marketDates, overallProfit(), 0.5, searcher);
    std::vector<std::array<std::string, 3>> rows;
    for (const std::string& line : outOfSampleReport(check, store.marketDates, overallProfit()))
        if (const auto cells = outOfSampleTableCells(line)) rows.push_back(*cells);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::array<std::string, 3>{"", "In sample", "Out of sample"}));
    EXPECT_EQ(rows[2][0], "Overall profit");
    EXPECT_EQ(rows[2][2], std::to_string(check.outOfSampleValue) + "%");
    EXPECT_EQ(rows[3][0], "Trades");
    // Lines of the same length that are not rows of the table.
    for (const std::string line :
         {std::string(43, '-'), std::string("Trades") + std::string(37, ' '),
          std::string("Sold at 12p on 1/2/03 for a profit of 4%  ")})
        EXPECT_FALSE(outOfSampleTableCells(line)) << line;
}

} // namespace
} // namespace sv
