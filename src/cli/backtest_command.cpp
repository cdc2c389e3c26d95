#include "backtest_command.h"

#include "analysis/crossovers.h"
#include "analysis/new_delisted.h"
#include "backtest/all_shares_run.h"
#include "backtest/backtest_run.h"
#include "backtest_options.h"
#include "text/cp1252.h"

#include <optional>
#include <stdexcept>

namespace sv::cli {

namespace {

BacktestSettings settingsFrom(const Options& options) {
    BacktestSettings settings = tradingSettingsFrom(options);
    settings.averages = averageSettingsFrom(
        options.number("avg1", 1, 1, 499), options.number("avg2", 5, 1, 499), !options.flag("exp"));
    if (const auto error = backtestSettingsError(settings)) throw UsageError(cp1252ToUtf8(*error));
    return settings;
}

std::vector<std::string> yahooRun(const Options& options, const BacktestSettings& settings) {
    refuseStoreOptionsWithYahoo(options);
    YahooRead read = loadYahooData(*options.value("yahoo"));
    if (!read.data) throw std::runtime_error(cp1252ToUtf8(read.error));
    return backtestYahoo(std::move(*read.data), settings).lines;
}

} // namespace

CommandOptions backtestOptions() {
    return joined({
        pricesFileOptions(),
        {formatOption(),
         {"share", "NAME", "the share (default: every share in scope)"},
         {"avg1", "N", "first average's length in days, 1 to 499 (default 1)"},
         {"avg2", "N", "second average's length in days, 1 to 499 (default 5)"},
         {"exp", "", "exponential averages instead of simple ones"},
         {"details", "", "with every share in scope: each share's trades"}},
        tradingOptions(),
    });
}

std::vector<std::string> backtestCommand(const Options& options,
                                         const std::function<const PriceStore&()>& loadStore) {
    if (options.value("format").value_or("text") != "text")
        throw UsageError("backtest writes its report as text only");
    const BacktestSettings settings = settingsFrom(options);
    if (options.given("yahoo")) return yahooRun(options, settings);
    const PriceStore& store = loadStore();
    const ScopeSettings scope = scopeOptionFrom(options);
    std::optional<std::string> share;
    if (const auto name = options.value("share")) share = pickedShare(store, scope, *name);
    if (!share) return backtestAllShares(store, scope, settings, options.flag("details")).lines;
    if (options.flag("details")) throw UsageError("--details is for a run over every share");
    const int row = *slotRow(store, *share, 0, store.shareCount());
    return backtestShare(shareSubject(store, row), settings).lines;
}

} // namespace sv::cli
