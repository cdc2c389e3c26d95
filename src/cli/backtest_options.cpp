/*
 * Turns the trading, scope and share options into the settings a run takes. Bad combinations end
 * in UsageError, whose text names the option at fault. tradingSettingsFrom and scopeOptionFrom
 * each fill a settings object from the parsed options, and pickedShare then uses that scope to
 * look a typed name up in the list of shares. refuseStoreOptionsWithYahoo is a separate check that
 * the caller makes when the prices come from a Yahoo file.
 */
#include "backtest_options.h"

#include "analysis/name_order.h"
#include "text/cp1252.h"

#include <climits>
#include <vector>

namespace sv::cli {

namespace {

// Option names without their dashes, as given() expects them; a new spread-bet option has to be
// added here to be refused without --spread.
const std::vector<std::string> spreadOnly = {"imr", "maxbet", "direction"};
const std::vector<std::string> storeOnly = {"share", "scope", "threshold", "details", "months"};

TradeDirection directionFrom(const std::string& text) {
    if (text == "long") return TradeDirection::LongOnly;
    if (text == "short") return TradeDirection::ShortOnly;
    if (text == "both") return TradeDirection::LongAndShort;
    throw UsageError("--direction must be long, short or both");
}

} // namespace

CommandOptions tradingOptions() {
    return joined({
        {{"months", "M", "months of stored prices to run over, 1 to 36 (default 36)"},
         {"buy-parallel", "", "buy while the averages run parallel, as the page's tick box"},
         {"sell-parallel", "", "sell while the averages run parallel, as the page's tick box"},
         {"spread", "", "spread bets instead of share purchases"},
         {"imr", "P", "spread bets' initial margin in pounds (default 250)"},
         {"maxbet", "P", "spread bets' largest stake in pounds per point (default 500)"},
         {"direction", "long|short|both", "spread bets' direction (default both)"}},
        scopeOptions(),
        {{"yahoo", "CSV",
          "run on a Yahoo price file instead of the prices file; numbers use '.' in every locale"}},
    });
}

BacktestSettings tradingSettingsFrom(const Options& options) {
    // Presence counts, not value: --imr 250 without --spread is refused although 250 is the
    // default.
    for (const std::string& name : spreadOnly)
        if (options.given(name) && !options.flag("spread"))
            throw UsageError("--" + name + " needs --spread");
    BacktestSettings settings;
    settings.months = options.number("months", 36, 1, 36);
    settings.buyParallel = options.flag("buy-parallel");
    settings.sellParallel = options.flag("sell-parallel");
    settings.spreadBet = options.flag("spread");
    settings.imr = options.number("imr", 250, INT_MIN + 1, INT_MAX);
    settings.maxBet = options.number("maxbet", 500, INT_MIN + 1, INT_MAX);
    // Without --direction the default held by BacktestSettings stays in force.
    if (const auto direction = options.value("direction"))
        settings.direction = directionFrom(*direction);
    return settings;
}

ScopeSettings scopeOptionFrom(const Options& options) {
    ScopeSettings scope;
    // The upper limit ShareScopeCount - 1 keeps the number within the enumeration, so the cast is
    // valid.
    scope.scope = static_cast<ShareScope>(options.number("scope", 0, 0, ShareScopeCount - 1));
    scope.pennyThreshold = options.number("threshold", 50, 1, 999);
    return scope;
}

std::optional<std::string> pickedShare(const PriceStore& store, const ScopeSettings& scope,
                                       const std::string& name) {
    const std::string wanted = utf8ToCp1252(name);
    // The average's name is tested before the shares, so a share of the same name could not be
    // picked.
    if (sameNameIgnoringCase(wanted, allAvgStr(scope.scope))) return std::nullopt;
    const std::vector<std::string> items = sortedNames(store, rowsInScope(store, scope));
    // An exact match is sought through the whole list before case is ignored. With Abc and ABC
    // both listed, typing ABC gets ABC, while abc gets whichever is sorted first. The item is
    // returned untrimmed, because callers look it up as a slot.
    for (const std::string& item : items)
        if (trimmedName(item) == wanted) return item;
    for (const std::string& item : items)
        if (sameNameIgnoringCase(trimmedName(item), wanted)) return item;
    throw UsageError("no share '" + name + "' in the share list of this scope");
}

void refuseStoreOptionsWithYahoo(const Options& options) {
    for (const std::string& name : storeOnly)
        if (options.given(name)) throw UsageError("--" + name + " does not apply to a Yahoo file");
}

} // namespace sv::cli
