// The averages of a Yahoo series: seeded from its first entries, whatever their prices.
#include "backtest/yahoo/yahoo_averages.h"

#include <gtest/gtest.h>

#include <utility>

namespace sv {
namespace {

using Pairs = std::vector<std::pair<float, float>>;

Pairs averagesOf(std::initializer_list<float> prices, AverageSettings averages) {
    GraphSeries series;
    for (float price : prices)
        series.push_back({price, 0, 0});
    computeYahooAverages(series, averages);
    Pairs pairs;
    for (const GraphPoint& point : series)
        pairs.emplace_back(point.average1, point.average2);
    return pairs;
}

TEST(YahooAverages, FillTheAveragesTheGraphWouldDraw) {
    const struct {
        const char* name;
        std::initializer_list<float> prices;
        AverageSettings averages;
        Pairs expected;
    } cases[] = {
        {"two simple averages",
         {1, 2, 3, 4, 5},
         {2, 3, true},
         {{0, 0}, {1.5f, 0}, {2.5f, 2}, {3.5f, 3}, {4.5f, 4}}},
        {"one exponential average in average1",
         {1, 2, 3, 4, 6},
         {1, 3, false},
         {{0, 0}, {0, 0}, {2, 0}, {3, 0}, {4.5f, 0}}},
        {"a price of 0 counts as 0", {0, 4, 8}, {1, 2, true}, {{0, 0}, {2, 0}, {6, 0}}},
        {"an average longer than the series is not computed",
         {1, 2, 3},
         {2, 4, true},
         {{0, 0}, {1.5f, 0}, {2.5f, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(averagesOf(c.prices, c.averages), c.expected) << c.name;
}

} // namespace
} // namespace sv
