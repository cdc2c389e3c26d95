/*
 * Searches pairs of average lengths on one price series and returns the report lines, or hands
 * over to the ranking of all shares. Options become checked settings first; then a Yahoo file, a
 * stored share or a category average is searched, each giving the same Searched bundle. The map,
 * the report and the pair lines are all made from that bundle, so they describe one and the same
 * search. Errors leave as exceptions, and no output is printed here.
 */
#include "optimise_command.h"

#include "analysis/new_delisted.h"
#include "backtest/map/png_file.h"
#include "backtest/map/profit_map_picture.h"
#include "backtest/research/out_of_sample.h"
#include "backtest/search/profit_report.h"
#include "backtest/search/profit_search.h"
#include "backtest/yahoo/yahoo_file.h"
#include "backtest_options.h"
#include "optimise_all.h"
#include "research_options.h"
#include "text/cp1252.h"

#include <stdexcept>

namespace sv::cli {

namespace {

// There is no default: a missing --measure becomes an empty string and is refused like an unknown
// one.
BacktestType measureFrom(const Options& options) {
    const std::string measure = options.value("measure").value_or("");
    if (measure == "avg") return BacktestType::OptimiseAverageProfit;
    if (measure == "overall") return BacktestType::OptimiseOverallProfit;
    throw UsageError("--measure must be avg or overall");
}

// The check comes last because it needs the complete settings, including the averages and the
// measure. Its message is Windows-1252 and is converted, as error texts are printed unchanged.
BacktestSettings settingsFrom(const Options& options) {
    BacktestSettings settings = tradingSettingsFrom(options);
    settings.averages.simpleAverages = !options.flag("exp");
    settings.type = measureFrom(options);
    if (const Result<void> check = checkSearchSettings(settings); !check)
        throw UsageError(cp1252ToUtf8(check.error()));
    return settings;
}

// What the later steps need whatever the source was: the values of the pairs, the subject named in
// the report, and the lines of the optional check.
struct Searched {
    ProfitSearch search;
    ReportSubject subject;
    std::vector<std::string> outOfSample; // the check's report, when a holdout was given
};

// Conflicting options are refused before the file is opened, so they are reported even when the
// file is unreadable. The out-of-sample part stays empty.
Searched yahooSearch(const Options& options, const BacktestSettings& settings) {
    refuseStoreOptionsWithYahoo(options);
    // The check splits the stored graph window by its market days, which a file has not got.
    if (options.given("holdout")) throw UsageError("--holdout does not apply to a Yahoo file");
    const YahooRead read = loadYahooData(*options.value("yahoo"));
    if (!read) throw FileError(cp1252ToUtf8(read.error()));
    const GraphSeries& series = read->yahooSeries;
    return {findYahooProfits(series, settings),
            yahooReportSubject(static_cast<int>(series.size()), read->fileName),
            {}};
}

// The search and the check take the same source and settings, so the check's report belongs to the
// search shown above it.
Searched searchedSource(SeriesSource source, ReportSubject subject,
                        const BacktestSettings& settings, const MarketDates& dates,
                        std::optional<double> holdout) {
    Searched searched{findProfits(source, settings), std::move(subject), {}};
    if (holdout) searched.outOfSample = checkOutOfSampleReport(source, dates, settings, *holdout);
    return searched;
}

Searched storedSearch(const Options& options, const BacktestSettings& settings,
                      std::optional<double> holdout, const PriceStore& store) {
    const auto name = options.value("share");
    if (!name) throw UsageError("optimise needs --share NAME or --yahoo FILE");
    const ScopeSettings scope = scopeOptionFrom(options);
    const std::optional<std::string> share = pickedShare(store, scope, *name);
    if (!share) {
        // No picked share means that the name stands for the category average, so the average of
        // the scope is searched and the report names the scope.
        const DailyAverage average = categoryAverage(store, scope);
        return searchedSource(SeriesSource::categoryAverage(average), scopeReportSubject(scope),
                              settings, store.marketDates, holdout);
    }
    const int row = *slotRow(store, *share, 0, store.shareCount());
    return searchedSource(SeriesSource::share(store.priceRows[std::size_t(row)]),
                          shareReportSubject(*share), settings, store.marketDates, holdout);
}

// Starting b at a + 1 leaves out equal and reversed pairs. With bounds 2 and 4 the lines are 1 2,
// 1 3, 1 4, 2 3 and 2 4, each followed by its value.
void appendPairs(std::vector<std::string>& lines, const ProfitSearch& search) {
    for (int a = 1; a <= search.bounds.maxFirst; ++a)
        for (int b = a + 1; b <= search.bounds.maxSecond; ++b)
            lines.push_back(std::to_string(a) + " " + std::to_string(b) + " " +
                            std::to_string(search.profitMap.at(a, b)));
}

} // namespace

CommandOptions optimiseOptions() {
    return joined({
        pricesFileOptions(),
        {textFormatOption(),
         {"measure", "avg|overall", "what to maximise: profit per trade or overall profit"},
         {"share", "NAME", "the share, or the category average's name"},
         {"all", "", "every share in scope: one line \"NAME a b value trades\" each"},
         holdoutOption(),
         {"exp", "", "exponential averages instead of simple ones"},
         {"map", "PNG", "also write the grey map of every pair's value as a PNG file"}},
        tradingOptions(),
    });
}

std::vector<std::string> optimiseCommand(const Options& options,
                                         const std::function<const PriceStore&()>& loadStore) {
    // The caller lets csv through for other commands, so it has to be refused here.
    if (options.value("format").value_or("text") != "text")
        throw UsageError("optimise writes its report as text only");
    // Settings and holdout are read before either branch, so --all needs a valid --measure too,
    // and a bad value is refused before prices are loaded.
    const BacktestSettings settings = settingsFrom(options);
    const std::optional<double> holdout = holdoutFrom(options);
    if (options.flag("all")) {
        refuseSingleSearchOptions(options);
        return optimiseAllShares(loadStore(), scopeOptionFrom(options), settings, holdout);
    }
    // Only the chosen arm is evaluated, so a Yahoo run does not call loadStore.
    const Searched searched = options.given("yahoo")
                                  ? yahooSearch(options, settings)
                                  : storedSearch(options, settings, holdout, loadStore());
    // The map is written before the report is returned, so a failed write throws and the caller
    // prints no report.
    if (const auto map = options.value("map")) {
        const MapPicture picture = drawProfitMap(searched.search);
        const Result<void> written =
            writePngFile(*map, MapPicture::Size, MapPicture::Size, picture.rgb());
        if (!written) throw FileError(written.error());
    }
    std::vector<std::string> lines =
        profitSearchReport(searched.search, settings, searched.subject);
    lines.insert(lines.end(), searched.outOfSample.begin(), searched.outOfSample.end());
    appendPairs(lines, searched.search);
    return lines;
}

} // namespace sv::cli
