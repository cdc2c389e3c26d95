#pragma once

#include "backtest/backtest_settings.h"
#include "chart/graph_model.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace sv::testing {

// A day of a series traded with averageDays1 = 1: the price is the fast line and average1
// the slow one.
struct PriceAndSlow {
    float price;
    float slow;
};

inline GraphSeries seriesOf(std::initializer_list<PriceAndSlow> days) {
    GraphSeries series;
    for (const PriceAndSlow& day : days)
        series.push_back({day.price, day.slow, 0});
    return series;
}

// The page's defaults (averages 1 and 5, simple, 36 months, shares) with spread bets as given.
inline BacktestSettings spreadBets(TradeDirection direction, int imr = 250, int maxBet = 500) {
    BacktestSettings settings;
    settings.spreadBet = true;
    settings.direction = direction;
    settings.imr = imr;
    settings.maxBet = maxBet;
    return settings;
}

// Returns the lines joined with '\n' after each, as the tool prints them.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace sv::testing
