#include "backtest_command.h"

#include "analysis/crossovers.h"
#include "analysis/name_order.h"
#include "analysis/new_delisted.h"
#include "backtest/all_shares_run.h"
#include "backtest/backtest_run.h"
#include "text/cp1252.h"

#include <climits>
#include <optional>
#include <stdexcept>

namespace sv::cli {

namespace {

const std::vector<std::string> spreadOnly = {"imr", "maxbet", "direction"};
const std::vector<std::string> storeOnly = {"share", "scope", "threshold", "details", "months"};

TradeDirection directionFrom(const std::string& text) {
    if (text == "long") return TradeDirection::LongOnly;
    if (text == "short") return TradeDirection::ShortOnly;
    if (text == "both") return TradeDirection::LongAndShort;
    throw UsageError("--direction must be long, short or both");
}

BacktestSettings settingsFrom(const Options& options) {
    for (const std::string& name : spreadOnly)
        if (options.given(name) && !options.flag("spread"))
            throw UsageError("--" + name + " needs --spread");
    BacktestSettings settings;
    settings.averages = averageSettingsFrom(
        options.number("avg1", 1, 1, 499), options.number("avg2", 5, 1, 499), !options.flag("exp"));
    settings.months = options.number("months", 36, 1, 36);
    settings.buyParallel = options.flag("buy-parallel");
    settings.sellParallel = options.flag("sell-parallel");
    settings.spreadBet = options.flag("spread");
    // Any whole number is taken here, so that the run's own refusal explains a bad IMR or bet.
    settings.imr = options.number("imr", 250, INT_MIN + 1, INT_MAX);
    settings.maxBet = options.number("maxbet", 500, INT_MIN + 1, INT_MAX);
    if (const auto direction = options.value("direction"))
        settings.direction = directionFrom(*direction);
    if (const auto error = backtestSettingsError(settings)) throw UsageError(cp1252ToUtf8(*error));
    return settings;
}

ScopeSettings scopeFrom(const Options& options) {
    ScopeSettings scope;
    scope.scope = static_cast<ShareScope>(options.number("scope", 0, 0, ShareScopeCount - 1));
    scope.pennyThreshold = options.number("threshold", 50, 1, 999);
    return scope;
}

// The share-list item the name picks: a share in scope (its slot), or nothing for the
// category average, which stands for every share in scope as item 0 does in the window.
std::optional<std::string> pickedShare(const PriceStore& store, const ScopeSettings& scope,
                                       const std::string& name) {
    const std::string wanted = utf8ToCp1252(name);
    if (sameNameIgnoringCase(wanted, allAvgStr(scope.scope))) return std::nullopt;
    const std::vector<std::string> items = sortedNames(store, rowsInScope(store, scope));
    for (const std::string& item : items)
        if (trimmedName(item) == wanted) return item;
    for (const std::string& item : items)
        if (sameNameIgnoringCase(trimmedName(item), wanted)) return item;
    throw UsageError("no share '" + name + "' in the share list of this scope");
}

std::vector<std::string> yahooRun(const Options& options, const BacktestSettings& settings) {
    for (const std::string& name : storeOnly)
        if (options.given(name)) throw UsageError("--" + name + " does not apply to a Yahoo file");
    YahooRead read = loadYahooData(*options.value("yahoo"));
    if (!read.data) throw std::runtime_error(cp1252ToUtf8(read.error));
    return backtestYahoo(std::move(*read.data), settings).lines;
}

} // namespace

CommandOptions backtestOptions() {
    return {{"file", "format", "share", "avg1", "avg2", "months", "imr", "maxbet", "direction",
             "scope", "threshold", "yahoo"},
            {"exp", "spread", "buy-parallel", "sell-parallel", "details"}};
}

std::vector<std::string> backtestCommand(const Options& options,
                                         const std::function<const PriceStore&()>& loadStore) {
    if (options.value("format").value_or("text") != "text")
        throw UsageError("backtest writes its report as text only");
    const BacktestSettings settings = settingsFrom(options);
    if (options.given("yahoo")) return yahooRun(options, settings);
    const PriceStore& store = loadStore();
    const ScopeSettings scope = scopeFrom(options);
    std::optional<std::string> share;
    if (const auto name = options.value("share")) share = pickedShare(store, scope, *name);
    if (!share) return backtestAllShares(store, scope, settings, options.flag("details")).lines;
    if (options.flag("details")) throw UsageError("--details is for a run over every share");
    const int row = *slotRow(store, *share, 0, store.shareCount());
    return backtestShare(shareSubject(store, row), settings).lines;
}

} // namespace sv::cli
