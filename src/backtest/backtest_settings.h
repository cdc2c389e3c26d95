#pragma once

#include "analysis/average_settings.h"
#include "result/result.h"

#include <array>
#include <optional>
#include <string>

namespace sv {

// Directions a spread bet may take, in the order of the page's "Trade" list.
enum class TradeDirection : int { LongOnly = 0, ShortOnly = 1, LongAndShort = 2 };
inline constexpr int TradeDirectionCount = 3;

// What the page's backtest type list asks for: one run with the settings, or one of the two
// searches over every pair of average lengths.
enum class BacktestType : int {
    UseSettings = 0,
    OptimiseAverageProfit = 1,
    OptimiseOverallProfit = 2
};
inline constexpr int BacktestTypeCount = 3;

// The settings of the Backtest page as one run reads them. The average lengths are held in
// ascending order, as the graph holds them while the page is active.
struct BacktestSettings {
    AverageSettings averages{1, 5, true}; // testAverage1Spin, testAverage2Spin, testSimpleRadio
    int months = 36;                      // monthsSpin: the graph window the stored prices use
    bool buyParallel = false;             // buyParallelCheck
    bool sellParallel = false;            // sellParallelCheck
    bool spreadBet = false;               // spreadBetCheck
    int imr = 250;                        // marginSpin: initial margin requirement, pounds
    int maxBet = 500;                     // maxBetSpin: largest stake, pounds per point
    TradeDirection direction = TradeDirection::LongAndShort; // shortLongBox
    BacktestType type = BacktestType::UseSettings;           // backtestTypeBox
    bool clearResults = false; // clearResultsCheck: the page clears its pane first
    bool useYahoo = false;     // useYahooCheck: the page asks for a Yahoo file
};

// Returns the items of the "Trade" list ("long only", "short only", "long & short").
const std::array<const char*, TradeDirectionCount>& tradeDirectionTexts();

// Returns the items of the backtest type list.
const std::array<const char*, BacktestTypeCount>& backtestTypeTexts();

// True when the run may open long positions: always, unless spread betting short only.
bool longAllowed(const BacktestSettings& settings);

// True when the run may open short positions: only spread bets other than long only.
bool shortAllowed(const BacktestSettings& settings);

// Refuses, saying why, settings a run cannot start with (equal average lengths, months outside
// 1..36, or with spread bets an IMR below £1 or a maximum bet below £1 a point, either of
// which the stake divides by or is capped at). Windows-1252 text.
Result<void> checkBacktestSettings(const BacktestSettings& settings);

} // namespace sv
