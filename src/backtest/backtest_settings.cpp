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

bool longAllowed(const BacktestSettings& settings) {
    return !settings.spreadBet || settings.direction != TradeDirection::ShortOnly;
}

bool shortAllowed(const BacktestSettings& settings) {
    return settings.spreadBet && settings.direction != TradeDirection::LongOnly;
}

std::optional<std::string> backtestSettingsError(const BacktestSettings& settings) {
    const AverageSettings& a = settings.averages;
    if (a.averageDays1 < 1 || a.averageDays1 >= a.averageDays2)
        return "The two average lengths must differ, the first being the shorter.";
    if (settings.months < 1 || settings.months > 36)
        return "The backtest period must be from 1 to 36 months.";
    if (!settings.spreadBet) return std::nullopt;
    // The stake is total / IMR + 1 and the profit is divided by the IMR: neither may be 0.
    if (settings.imr < 1)
        return "The initial margin requirement (IMR) must be at least \xA3"
               "1.";
    if (settings.maxBet < 1)
        return "The maximum bet must be at least \xA3"
               "1 a point.";
    return std::nullopt;
}

} // namespace sv
