// The optimise command run as a program: the search's report and every pair's value as the
// core finds them, the map as a PNG file, and its refusals before anything is printed.
#include "backtest/map/png_file.h"
#include "backtest/map/profit_map_picture.h"
#include "backtest/search/profit_report.h"
#include "backtest/yahoo/yahoo_file.h"
#include "cli_run.h"
#include "store/prices_file.h"
#include "support/analysis_fixture.h"
#include "support/backtest_fixture.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <random>

namespace sv {
namespace {

using testing::CliResult;
using testing::runCli;
using testing::TempFolder;

// Random walks: ZIG above the penny threshold, CHEAP below it.
PriceStore walkMarket() {
    // The seed is fixed and the standard defines mt19937's sequence exactly, so each call builds
    // the same market. Both walks draw from this one generator, which makes their order matter:
    // braced lists are evaluated left to right, so ZIG takes its numbers before CHEAP.
    std::mt19937 random(3);
    const auto walk = [&](int quarters) {
        PriceRow row;
        for (PackedPrice& cell : row) {
            // A step is -20 to 20 quarters, at most 5p either way. The cast to int comes before
            // the subtraction because the generator's result is unsigned and a small remainder
            // less 20 would wrap round. The floor of 1 keeps a price from reaching 0.
            quarters = std::max(1, quarters + static_cast<int>(random() % 41) - 20);
            cell = packQuarters(quarters);
        }
        return row;
    };
    // The starts are in quarters of a penny: 2000 is 500p and 120 is 30p, on either side of the
    // 50p threshold the tests use.
    return testing::storeOf({{"ZIG", walk(2000)}, {"CHEAP", walk(120)}});
}

// The report and then "a b value" for each pair a < b, a ascending, then b ascending.
std::string printed(const ProfitSearch& search, const BacktestSettings& settings,
                    const ReportSubject& subject) {
    // The report is built in Windows-1252 and converted, because the tool prints UTF-8. The pound
    // signs would not match otherwise.
    std::string text = cp1252ToUtf8(testing::joined(profitSearchReport(search, settings, subject)));
    for (int a = 1; a <= search.bounds.maxFirst; ++a)
        for (int b = a + 1; b <= search.bounds.maxSecond; ++b)
            text += std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(search.profitMap.at(a, b)) + "\n";
    return text;
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The store is kept as a member so that a test can compute its expected values from the same
// prices the tool reads from the file. Members are initialised before SetUp runs, so the store is
// ready when it is saved.
class OptimiseCliTest : public ::testing::Test {
  protected:
    void SetUp() override { EXPECT_TRUE(savePricesFile(folder.path(), store)); }
    const PriceStore store = walkMarket();
    TempFolder folder;
};

// Settings not named here keep the defaults of BacktestSettings. Comparing with a run that omits
// those options therefore also checks that the tool's defaults agree with the core's.
BacktestSettings measured(BacktestType type, bool simple = true) {
    BacktestSettings settings;
    settings.type = type;
    settings.averages.simpleAverages = simple;
    return settings;
}

TEST_F(OptimiseCliTest, PrintsTheReportAndEveryPairAsTheCoreFindsThem) {
    BacktestSettings yearOfRisesAndFalls = measured(BacktestType::OptimiseAverageProfit, false);
    yearOfRisesAndFalls.months = 12;
    yearOfRisesAndFalls.buyParallel = yearOfRisesAndFalls.sellParallel = true;
    BacktestSettings shortBets = testing::spreadBets(TradeDirection::ShortOnly, 100, 3);
    shortBets.type = BacktestType::OptimiseOverallProfit;
    const ScopeSettings nowPenny{ShareScope::NowPenny, 50};
    const DailyAverage pennyAverage = categoryAverage(store, nowPenny);
    // Row 0 is ZIG, the first share walkMarket lists.
    const SeriesSource zig = SeriesSource::share(store.priceRows[0]);
    // Each case pairs the options with settings built by hand to mean the same. The subject holds
    // the share's name padded to nine characters, and the second case types it in lower case yet
    // expects ZIG in the report.
    const struct {
        const char* arguments;
        SeriesSource source;
        BacktestSettings settings;
        ReportSubject subject;
    } cases[] = {
        {"optimise --share ZIG --measure overall", zig,
         measured(BacktestType::OptimiseOverallProfit), shareReportSubject("ZIG      ")},
        {"optimise --share zig --measure avg --exp --months 12 --buy-parallel --sell-parallel", zig,
         yearOfRisesAndFalls, shareReportSubject("ZIG      ")},
        {"optimise --share ZIG --measure overall --spread --imr 100 --maxbet 3 --direction short",
         zig, shortBets, shareReportSubject("ZIG      ")},
        {"optimise --share NowPennyAvg --scope 2 --threshold 50 --measure avg",
         SeriesSource::categoryAverage(pennyAverage), measured(BacktestType::OptimiseAverageProfit),
         scopeReportSubject(nowPenny)},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, printed(findProfits(c.source, c.settings), c.settings, c.subject))
            << c.arguments;
        // The expected text takes its bounds from the search itself, so a search that covered too
        // few pairs would still match it. The fixed count catches that: 4 report lines and 19,701
        // pairs, which is 199 * 198 / 2, the pairs a < b among lengths 1 to 199.
        EXPECT_EQ(lineCount(result.out), 4 + 19'701) << c.arguments;
    }
    // Leaves out --threshold, so the title checked next shows the default of 50p. It is compared
    // with literal text and not with the core's own report.
    const std::string penny =
        runCli(folder, "optimise --share NowPennyAvg --scope 2 --measure avg").out;
    EXPECT_EQ(penny.rfind("Created \"average profit per trade\" graph of 36-month backtest for "
                          "\"NowPennyAvg\" (threshold of 50p), using simple averages.\n",
                          0),
              0u)
        << penny.substr(0, 200);
}

TEST_F(OptimiseCliTest, SearchesAYahooFileWithoutAPricesFile) {
    const TempFolder empty;
    // runCli changes into the temporary folder first, while loadYahooData below opens the path
    // from the test's own working directory. The path must therefore be absolute for both to reach
    // the same file, and free of spaces, since it goes into the shell command unquoted.
    const std::string path = std::string(SV_YAHOO_DATA) + "/msft-legacy-dmonyy-2003.csv";
    const CliResult result = runCli(empty, "optimise --measure overall --yahoo " + path);
    EXPECT_EQ(result.status, 0) << result.err;
    const YahooData data = loadYahooData(path).value();
    const BacktestSettings settings = measured(BacktestType::OptimiseOverallProfit);
    const ProfitSearch search = findYahooProfits(data.yahooSeries, settings);
    // The subject carries the file's bare name although the command was given its full path.
    EXPECT_EQ(result.out,
              printed(search, settings, yahooReportSubject(65, "msft-legacy-dmonyy-2003.csv")));
    // 65 days: first lengths 1 .. 64, second lengths up to 65.
    EXPECT_EQ(lineCount(result.out), 4 + 64 * 65 / 2);
}

TEST_F(OptimiseCliTest, WritesTheMapAsAPngFile) {
    const CliResult result = runCli(folder, "optimise --share ZIG --measure overall --map map.png");
    EXPECT_EQ(result.status, 0) << result.err;
    const ProfitSearch search = findProfits(SeriesSource::share(store.priceRows[0]),
                                            measured(BacktestType::OptimiseOverallProfit));
    // Encodes the same search in this process. The comparison is byte for byte, so it covers the
    // drawing and the encoder's settings as well as the picture's size.
    const std::vector<std::uint8_t> png =
        encodePng(MapPicture::Size, MapPicture::Size, drawProfitMap(search).rgb());
    EXPECT_EQ(testing::readText(folder / "map.png"), std::string(png.begin(), png.end()));

    const CliResult unwritable =
        runCli(folder, "optimise --share ZIG --measure overall --map nowhere/map.png");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write the picture file nowhere/map.png"),
              std::string::npos)
        << unwritable.err;
    // Empty output shows that the map is written before the report is printed: a failed picture
    // leaves no report behind that looks like a success.
    EXPECT_EQ(unwritable.out, "");

    // A map over an earlier picture is written whole beside it: a full disk leaves the
    // earlier one as it was.
    const std::string earlier = testing::readText(folder / "map.png");
    // This run measures avg where the earlier map shows overall, so the new picture would differ
    // if it got through. A killed run returns -1, which also counts as not 0.
    EXPECT_NE(testing::runCliWithoutRoomToWrite(folder,
                                                "optimise --share ZIG --measure avg --map map.png"),
              0);
    EXPECT_EQ(testing::readText(folder / "map.png"), earlier);
}

TEST_F(OptimiseCliTest, RefusesWhatDoesNotFitAndPrintsNothing) {
    // Status 2 marks a mistake on the command line and 1 a file that cannot be opened. The case
    // with both --yahoo and --share names a prices.csv that does not exist here and still gives 2,
    // so the clash is found before the file is opened.
    const struct {
        const char* arguments;
        int status;
        const char* error;
    } cases[] = {
        {"optimise --share ZIG", 2, "--measure must be avg or overall"},
        {"optimise --share ZIG --measure best", 2, "--measure must be avg or overall"},
        {"optimise --measure avg", 2, "optimise needs --share NAME or --yahoo FILE"},
        {"optimise --share ZIG --measure avg --spread --imr 0", 2,
         "The initial margin requirement (IMR) must be at least \u00A3"
         "1."},
        {"optimise --share ZIG --measure avg --spread --maxbet 0", 2,
         "The maximum bet must be at least \u00A3"
         "1 a point."},
        {"optimise --share ZIG --measure avg --imr 50", 2, "--imr needs --spread"},
        {"optimise --share ZIG --measure avg --avg1 3", 2, "--avg1"},
        {"optimise --share NOSUCH --measure avg", 2, "no share 'NOSUCH'"},
        {"optimise --measure avg --yahoo prices.csv --share ZIG", 2,
         "--share does not apply to a Yahoo file"},
        {"optimise --measure avg --yahoo missing.csv", 1, "Cannot open the file \"missing.csv\"."},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        // The text may stand anywhere in the error, so a case can give just the part that
        // identifies the refusal, such as "--avg1".
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

} // namespace
} // namespace sv
