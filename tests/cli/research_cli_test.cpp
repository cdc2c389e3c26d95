// The research tools run as a program: optimise --all prints the ranking the core finds,
// --holdout adds the out-of-sample check, backtest --stats adds a run's figures, and options
// that do not fit together are refused before anything is printed.
#include "backtest/backtest_report.h"
#include "backtest/backtest_run.h"
#include "backtest/backtest_statistics.h"
#include "backtest/research/market_ranking.h"
#include "backtest/research/out_of_sample.h"
#include "backtest/search/profit_report.h"
#include "backtest/search/profit_search.h"
#include "cli_run.h"
#include "store/prices_file.h"
#include "support/analysis_fixture.h"
#include "support/backtest_fixture.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace sv {
namespace {

using testing::CliResult;
using testing::runCli;
using testing::TempFolder;

// Random walks in quarter pence, steps of up to `step` quarters a day: two shares well above
// the penny threshold and two that stay below it, each with a best pair of its own.
PriceStore walkMarket() {
    // The default-quality randomness does not matter here but the fixed seed does: std::mt19937
    // gives the same numbers for a seed with every standard library, so the saved file and the
    // expected results come from one market. The plain remainder below keeps that, where a
    // standard distribution could differ between libraries.
    std::mt19937 random(11);
    const auto walk = [&](int quarters, int step) {
        PriceRow row;
        for (PackedPrice& cell : row) {
            // With a step of 20 the remainder lies in 0 to 40, so the move lies in -20 to 20. The
            // cast to int comes before the subtraction, because an unsigned result could not go
            // below zero.
            quarters += static_cast<int>(random() % unsigned(2 * step + 1)) - step;
            // Keeps the price at one quarter or more, since a falling walk could otherwise reach
            // zero or a negative price.
            quarters = std::max(1, quarters);
            cell = packQuarters(quarters);
        }
        return row;
    };
    // Braced lists are evaluated from left to right, so each walk takes its numbers from the
    // shared generator in this order; adding or moving a share changes the walks after it. ZIG
    // must stay first because the tests reach it as index 0. The names are not in alphabetical
    // order, which lets the ranking test tell the printed order from the order given here. The
    // starts are 500, 25, 300 and 30 pence.
    return testing::storeOf({{"ZIG", walk(2000, 20)},
                             {"CHEAP", walk(100, 2)},
                             {"ALPHA", walk(1200, 20)},
                             {"PENNY", walk(120, 3)}});
}

// The core's lines are in code page 1252 while the program prints UTF-8, so they are converted
// before the two are compared byte for byte.
std::string printed(const std::vector<std::string>& lines) {
    return cp1252ToUtf8(testing::joined(lines));
}

// Fields that are not set here keep their defaults, so a run without the matching option also has
// to use the same default as BacktestSettings.
BacktestSettings measured(BacktestType type, bool simple = true) {
    BacktestSettings settings;
    settings.type = type;
    settings.averages.simpleAverages = simple;
    return settings;
}

class ResearchCliTest : public ::testing::Test {
  protected:
    // Each test gets its own fixture object, so the store is saved into a new folder every time.
    // The program reads that copy while the expected values are computed from the one in memory.
    void SetUp() override { EXPECT_TRUE(savePricesFile(folder.path(), store)); }
    const PriceStore store = walkMarket();
    TempFolder folder;
};

TEST_F(ResearchCliTest, OptimiseAllPrintsTheRankingOfTheCore) {
    // These two lines mirror --measure avg --exp --months 12 in the second case; a change to one
    // side needs the same change to the other.
    BacktestSettings yearPerTrade = measured(BacktestType::OptimiseAverageProfit, false);
    yearPerTrade.months = 12;
    // Each row gives the command line and the same request as core settings. The number of shares
    // is stated separately: 4 for the whole market, and 2 for the penny scope at 50, which leaves
    // out ZIG and ALPHA.
    const struct {
        const char* arguments;
        ScopeSettings scope;
        BacktestSettings settings;
        std::optional<double> holdout;
        std::size_t shares;
    } cases[] = {
        {"optimise --all --measure overall",
         {},
         measured(BacktestType::OptimiseOverallProfit),
         std::nullopt,
         4},
        {"optimise --all --measure avg --exp --months 12 --scope 2 --threshold 50",
         {ShareScope::NowPenny, 50},
         yearPerTrade,
         std::nullopt,
         2},
        {"optimise --all --measure overall --holdout 0.25",
         {},
         measured(BacktestType::OptimiseOverallProfit),
         0.25,
         4},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        RankingOptions options;
        options.holdout = c.holdout;
        const std::vector<std::string> lines =
            rankingLines(rankAllShares(store, c.scope, c.settings, options));
        // Without this count, an empty ranking in the core and an empty output from the program
        // would pass as equal.
        EXPECT_EQ(lines.size(), c.shares) << c.arguments;
        EXPECT_EQ(result.out, printed(lines)) << c.arguments;
    }
    // In the share list's order, with the out-of-sample value and trades as two more words.
    const std::string ranked = runCli(folder, "optimise --all --measure overall --holdout .5").out;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix; 0 means found, npos means not found.
    EXPECT_EQ(ranked.rfind("ALPHA ", 0), 0u) << ranked;
    const std::string first = ranked.substr(0, ranked.find('\n'));
    // Six spaces separate seven words, and the last two of them are there only because of
    // --holdout.
    EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 6) << first;
}

TEST_F(ResearchCliTest, HoldoutAddsTheCheckBetweenTheReportAndThePairs) {
    const BacktestSettings settings = measured(BacktestType::OptimiseOverallProfit);
    const ScopeSettings nowPenny{ShareScope::NowPenny, 50};
    const DailyAverage pennyAverage = categoryAverage(store, nowPenny);
    // Every row puts --holdout last, because the loop cuts the command off at that option to get
    // the same run without the check. The cut works for both ways of giving the value, with a
    // space and with an equals sign. The share's name is padded with spaces to nine characters for
    // the report's subject.
    const struct {
        const char* arguments;
        SeriesSource source;
        ReportSubject subject;
        double holdout;
    } cases[] = {
        {"optimise --share ZIG --measure overall --holdout 0.25",
         SeriesSource::share(store.priceRows[0]), shareReportSubject("ZIG      "), 0.25},
        {"optimise --share NowPennyAvg --scope 2 --measure overall --holdout=0.4",
         SeriesSource::categoryAverage(pennyAverage), scopeReportSubject(nowPenny), 0.4},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        const ProfitSearch search = findProfits(c.source, settings);
        const std::vector<std::string> check =
            checkOutOfSampleReport(c.source, store.marketDates, settings, c.holdout);
        // An empty check would make the comparison below pass without showing that the program
        // printed one.
        ASSERT_GT(check.size(), 2u);
        const std::string report = printed(profitSearchReport(search, settings, c.subject));
        const std::string withCheck = report + printed(check);
        // The output is compared in two parts, first the report with the check and then all that
        // is left, so a mismatch shows which part went wrong.
        EXPECT_EQ(result.out.substr(0, withCheck.size()), withCheck) << c.arguments;
        // The pairs follow untouched: the run without the check ends with the same text.
        const std::string pairs =
            runCli(folder,
                   std::string(c.arguments).substr(0, std::string(c.arguments).find(" --holdout")))
                .out.substr(report.size());
        EXPECT_EQ(result.out.substr(withCheck.size()), pairs) << c.arguments;
        // Two empty remainders would also be equal, so the list of pairs has to be seen to begin.
        EXPECT_EQ(pairs.rfind("1 2 ", 0), 0u) << c.arguments;
    }
}

TEST_F(ResearchCliTest, StatsFollowTheReportOfOneShareOrAYahooFile) {
    // The same run as the options below: --spread, --imr 100 and --maxbet 3 here, --avg1 3 and
    // --avg2 20 in the next line. Its last value asks for simple averages, which the command gets
    // by leaving out --exp.
    BacktestSettings bets = testing::spreadBets(TradeDirection::LongAndShort, 100, 3);
    bets.averages = {3, 20, true};
    const ChartSubject zig = shareSubject(store, 0);
    // Builds the expected text in the order of the output: the run's own lines, then the
    // statistics, then one closing separator. The lines are copied first, as the run is still
    // needed for its result.
    const auto expected = [](const BacktestRun& run, const BacktestStatistics& statistics) {
        std::vector<std::string> lines = run.lines;
        for (const std::string& line : statisticsLines(statistics))
            lines.push_back(line);
        lines.push_back(reportSeparator());
        return printed(lines);
    };
    const BacktestRun shareRun = backtestShare(zig, bets);
    CliResult result = runCli(folder, "backtest --share ZIG --stats --avg1 3 --avg2 20 --spread "
                                      "--imr 100 --maxbet 3");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected(shareRun, shareRunStatistics(zig, shareRun.result, bets)));
    // The leading newline ties the words to the start of a line, and the pound sign in UTF-8 shows
    // that the conversion took place.
    EXPECT_NE(result.out.find("\nMaximum drawdown: \u00A3"), std::string::npos) << result.out;

    const std::string path = std::string(SV_YAHOO_DATA) + "/msft-legacy-dmonyy-2003.csv";
    const BacktestSettings plain = [] {
        BacktestSettings s;
        s.averages = {2, 6, false};
        return s;
    }();
    YahooData data = loadYahooData(path).value();
    // Taken before data is moved into the backtest, because the statistics need the series
    // afterwards and a moved-from object cannot be relied on to hold it.
    const GraphSeries series = data.yahooSeries;
    const BacktestRun yahooRun = backtestYahoo(std::move(data), plain);
    // No prices are saved in this folder, so the run has to succeed on the Yahoo file alone.
    const TempFolder empty;
    result = runCli(empty, "backtest --stats --avg1 2 --avg2 6 --exp --yahoo " + path);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expected(yahooRun, yahooRunStatistics(series, yahooRun.result, plain)));
    EXPECT_NE(result.out.find("\nBuy and hold: "), std::string::npos) << result.out;
}

TEST_F(ResearchCliTest, RefusesWhatDoesNotFitAndPrintsNothing) {
    const char* const badFraction = "--holdout must be a fraction between 0 and 1";
    // The error only has to contain the given text, so a row can hold just the part that matters.
    // Both ends of the range are refused, and so is nan, which slips past a check that only asks
    // whether a value is too small or too large. A decimal comma must not be read as 0. The test
    // creates neither prices.csv nor map.png: the complaint has to be about the options, not a
    // missing file.
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"optimise --all --share ZIG --measure overall", "--all does not go with --share"},
        {"optimise --all --yahoo prices.csv --measure overall", "--all does not go with --yahoo"},
        {"optimise --all --map map.png --measure overall", "--all does not go with --map"},
        {"optimise --all --measure best", "--measure must be avg or overall"},
        {"optimise --all --measure avg --format csv", "optimise writes its report as text only"},
        {"optimise --all --measure avg --holdout 1", badFraction},
        {"optimise --share ZIG --measure avg --holdout 0", badFraction},
        {"optimise --share ZIG --measure avg --holdout 1.5", badFraction},
        {"optimise --share ZIG --measure avg --holdout=-0.25", badFraction},
        {"optimise --share ZIG --measure avg --holdout 0,5", badFraction},
        {"optimise --share ZIG --measure avg --holdout nan", badFraction},
        {"optimise --share ZIG --measure avg --holdout third", badFraction},
        {"optimise --measure avg --yahoo prices.csv --holdout 0.3",
         "--holdout does not apply to a Yahoo file"},
        {"backtest --stats", "--stats is for a run on one share"},
        {"backtest --share AllShareAvg --stats", "--stats is for a run on one share"},
        {"backtest --share ZIG --holdout 0.3", "holdout"},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        // The status has to be exactly 2, so a run that ends with some other failure does not
        // count as a refusal.
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

} // namespace
} // namespace sv
