/*
 * Runs one backtest from parsed command-line options and returns its report as text lines.
 * backtestCommand checks the options, then takes one of three paths: a Yahoo file, one share of
 * the store, or every share in scope. The Yahoo path returns before loadStore is called, so it
 * needs no prices file. The two single-series paths end in withStatistics, which works out the
 * run's figures only when --stats asks for them.
 */
#include "backtest_command.h"

#include "analysis/crossovers.h"
#include "analysis/new_delisted.h"
#include "backtest/all_shares_run.h"
#include "backtest/backtest_report.h"
#include "backtest/backtest_run.h"
#include "backtest/backtest_statistics.h"
#include "backtest_options.h"
#include "research_options.h"
#include "text/cp1252.h"

#include <optional>
#include <stdexcept>

namespace sv::cli {

namespace {

// The fallbacks 1 and 5 must agree with the help text in backtestOptions. The third argument is
// true for simple averages, hence the negated --exp.
BacktestSettings settingsFrom(const Options& options) {
    BacktestSettings settings = tradingSettingsFrom(options);
    settings.averages = averageSettingsFrom(
        options.number("avg1", 1, 1, 499), options.number("avg2", 5, 1, 499), !options.flag("exp"));
    if (const Result<void> check = checkBacktestSettings(settings); !check)
        throw UsageError(cp1252ToUtf8(check.error()));
    return settings;
}

// The report, and with --stats the run's figures after it, closed by their own separator.
std::vector<std::string> withStatistics(BacktestRun& run, const Options& options,
                                        const std::function<BacktestStatistics()>& statistics) {
    // The callback runs only past this point, so a plain report never pays for the statistics. It
    // reads run.result, which moving run.lines leaves intact.
    if (!options.flag("stats")) return std::move(run.lines);
    for (std::string& line : statisticsLines(statistics()))
        run.lines.push_back(std::move(line));
    run.lines.push_back(reportSeparator());
    return std::move(run.lines);
}

std::vector<std::string> yahooRun(const Options& options, const BacktestSettings& settings) {
    refuseStoreOptionsWithYahoo(options);
    YahooRead read = loadYahooData(*options.value("yahoo"));
    if (!read) throw FileError(cp1252ToUtf8(read.error()));
    // The run fills the averages of the series it is given; the figures compute their own.
    GraphSeries series = options.flag("stats") ? read->yahooSeries : GraphSeries{};
    // The run takes over the loaded data, so the copy for the figures has to exist before this
    // call. The callback below moves that copy away and can serve only once.
    BacktestRun run = backtestYahoo(std::move(*read), settings);
    return withStatistics(
        run, options, [&] { return yahooRunStatistics(std::move(series), run.result, settings); });
}

std::vector<std::string> shareRun(const Options& options, const BacktestSettings& settings,
                                  const ChartSubject& subject) {
    BacktestRun run = backtestShare(subject, settings);
    return withStatistics(run, options,
                          [&] { return shareRunStatistics(subject, run.result, settings); });
}

} // namespace

CommandOptions backtestOptions() {
    return joined({
        pricesFileOptions(),
        {textFormatOption(),
         {"share", "NAME", "the share (default: every share in scope)"},
         {"avg1", "N", "first average's length in days, 1 to 499 (default 1)"},
         {"avg2", "N", "second average's length in days, 1 to 499 (default 5)"},
         {"exp", "", "exponential averages instead of simple ones"},
         {"details", "", "with every share in scope: each share's trades"},
         {"stats", "", "the run's statistics after its report (one share or a Yahoo file)"}},
        tradingOptions(),
    });
}

std::vector<std::string> backtestCommand(const Options& options,
                                         const std::function<const PriceStore&()>& loadStore) {
    if (options.value("format").value_or("text") != "text")
        throw UsageError("backtest writes its report as text only");
    // Settings come first, so a bad length or spread-bet option is refused before any prices are
    // loaded.
    const BacktestSettings settings = settingsFrom(options);
    if (options.given("yahoo")) return yahooRun(options, settings);
    const PriceStore& store = loadStore();
    const ScopeSettings scope = scopeOptionFrom(options);
    std::optional<std::string> share;
    if (const auto name = options.value("share")) share = pickedShare(store, scope, *name);
    // No share means either that --share was left out or that it named the category average; both
    // run over the whole scope.
    if (!share) {
        if (options.flag("stats"))
            throw UsageError("--stats is for a run on one share or a Yahoo file");
        return backtestAllShares(store, scope, settings, options.flag("details")).lines;
    }
    if (options.flag("details")) throw UsageError("--details is for a run over every share");
    // The slot was picked from this store's own names, which is why the result is used without a
    // test.
    const int row = *slotRow(store, *share, 0, store.shareCount());
    return shareRun(options, settings, shareSubject(store, row));
}

} // namespace sv::cli
