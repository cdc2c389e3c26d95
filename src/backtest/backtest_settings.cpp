/*
 * Supplies the list texts for the backtest choices, decides which positions a run may open and
 * checks settings before a run. The texts stand in the order of the enum values, so a value can
 * serve as an index.
 */
#include "backtest_settings.h"

namespace sv {

const std::array<const char*, TradeDirectionCount>& tradeDirectionTexts() {
    static const std::array<const char*, TradeDirectionCount> texts = {"long only", "short only",
                                                                       "long & short"};
    return texts;
}

const std::array<const char*, BacktestTypeCount>& backtestTypeTexts() {
    static const std::array<const char*, BacktestTypeCount> texts = {
        "Use specified settings", "Optimise avg profit/trade", "Optimise overall profit"};
    return texts;
}

// Without spread betting the direction is ignored, so ShortOnly still lets shares be bought.
bool longAllowed(const BacktestSettings& settings) {
    return !settings.spreadBet || settings.direction != TradeDirection::ShortOnly;
}

bool shortAllowed(const BacktestSettings& settings) {
    return settings.spreadBet && settings.direction != TradeDirection::LongOnly;
}

Result<void> checkBacktestSettings(const BacktestSettings& settings) {
    const AverageSettings& a = settings.averages;
    // This also keeps the second length at 2 or more without a test of its own; 5 with 5 is
    // refused, and so is 5 with 1.
    if (a.averageDays1 < 1 || a.averageDays1 >= a.averageDays2)
        return Failure{"The two average lengths must differ, the first being the shorter."};
    if (settings.months < 1 || settings.months > 36)
        return Failure{"The backtest period must be from 1 to 36 months."};
    if (!settings.spreadBet) return {};
    // The stake is total / IMR + 1 and the profit is divided by the IMR: neither may be 0.
    if (settings.imr < 1)
        return Failure{"The initial margin requirement (IMR) must be at least \xA3"
                       "1."};
    // The literal is split after \xA3 because a hex escape takes in every hex digit that follows,
    // so the 1 would become part of it.
    if (settings.maxBet < 1)
        return Failure{"The maximum bet must be at least \xA3"
                       "1 a point."};
    return {};
}

} // namespace sv
