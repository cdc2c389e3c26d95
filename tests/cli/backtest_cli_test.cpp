// The backtest command run as a program: its text is the results pane's, byte for byte in
// UTF-8, and its mistakes are refused before anything is printed.
#include "backtest/all_shares_run.h"
#include "backtest/backtest_run.h"
#include "cli_run.h"
#include "store/prices_file.h"
#include "support/analysis_fixture.h"
#include "support/backtest_fixture.h"
#include "support/temp_folder.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sv {
namespace {

using testing::CliResult;
using testing::runCli;
using testing::TempFolder;

// A share at 100p standing at 120p on each given day and the next, and at `low` (a penny
// share) when given.
PriceRow swings(std::initializer_list<int> days, double level = 100) {
    // Each given day also sets the day after it, so the last day of the row must not be given. At
    // the default level the price goes from 100p to 120p and back; at 20 it goes to 24p.
    PriceRow row;
    row.fill(testing::cellOf(level));
    for (int day : days)
        for (int d : {day, day + 1})
            row[static_cast<std::size_t>(d)] = testing::cellOf(level * 1.2);
    return row;
}

// The order matters: the tests address ZIG as share 0 and CHEAP as share 1. CHEAP stays between
// 20p and 24p, below the threshold of 50 that one case sets for penny shares.
PriceStore smallMarket() {
    return testing::storeOf({{"ZIG", swings({300, 600, 700, 740})},
                             {"CHEAP", swings({500, 745}, 20)},
                             {"FLAT", testing::stepRow(100, 100, 0)}});
}

// The core's report lines are in Windows-1252, so they are converted before being compared with
// the program's UTF-8 output.
std::string printed(const std::vector<std::string>& lines) {
    return cp1252ToUtf8(testing::joined(lines));
}

class BacktestCliTest : public ::testing::Test {
  protected:
    // The program reads its market from the file saved here, while the expected reports are
    // computed from the store in memory. GoogleTest makes a new fixture for each test, so no test
    // sees another's folder.
    void SetUp() override { EXPECT_TRUE(savePricesFile(folder.path(), store)); }
    const PriceStore store = smallMarket();
    TempFolder folder;
};

BacktestSettings settingsOf(int days1, int days2, bool simple) {
    BacktestSettings settings;
    settings.averages = {days1, days2, simple};
    return settings;
}

// The expected text comes from calling the core directly, so a change to the report's wording does
// not break this test; a difference means that an option was read wrongly or the output altered.
// Each option must therefore be matched by the same setting in the expected call. The second case
// also shows that a share's name is found whatever its case.
TEST_F(BacktestCliTest, PrintsTheReportOfTheCoreForTheSameSettings) {
    BacktestSettings twelveMonths = settingsOf(2, 5, false);
    twelveMonths.months = 12;
    twelveMonths.buyParallel = twelveMonths.sellParallel = true;
    const BacktestSettings bets = testing::spreadBets(TradeDirection::ShortOnly, 100, 3);
    const ScopeSettings neverPenny{ShareScope::NeverPenny, 50};
    const struct {
        const char* arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {"backtest --share ZIG", backtestShare(shareSubject(store, 0), {}).lines},
        {"backtest --share zig --avg1 5 --avg2 2 --exp --months 12 --buy-parallel "
         "--sell-parallel",
         backtestShare(shareSubject(store, 0), twelveMonths).lines},
        {"backtest --share CHEAP --spread --imr 100 --maxbet 3 --direction short",
         backtestShare(shareSubject(store, 1), bets).lines},
        {"backtest", backtestAllShares(store, {}, {}, false).lines},
        {"backtest --scope 3 --threshold 50 --details",
         backtestAllShares(store, neverPenny, {}, true).lines},
        // The category average stands for every share in scope, as item 0 of the list does.
        {"backtest --share AllShareAvg --details", backtestAllShares(store, {}, {}, true).lines},
    };
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, printed(c.lines)) << c.arguments;
        EXPECT_EQ(result.err, "") << c.arguments;
    }
}

TEST_F(BacktestCliTest, WritesThePoundSignAndLineEndsAsUtf8Text) {
    const CliResult result = runCli(folder, "backtest --share CHEAP --spread --months 1");
    EXPECT_EQ(result.status, 0) << result.err;
    // CHEAP moves between 20p and 24p, so the 4.00 is one swing of 4 points at one pound a point.
    // The pound sign is a single byte in Windows-1252 and two in UTF-8, so the search fails if the
    // text is printed unconverted.
    EXPECT_NE(result.out.find(": -4.00 (\u00A3"
                              "1.00/pt)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
}

TEST(BacktestCliYahoo, RunsOnEachDownloadWithoutAPricesFile) {
    // The folder stays empty, so a run that needed a prices file would fail here.
    const TempFolder empty;
    const struct {
        const char* file;
        int days;
    } cases[] = {{"msft-legacy-dmonyy-2003.csv", 65},
                 {"orcl-legacy-iso-2000.csv", 252},
                 {"yhoo-current-1996-2014.csv", 4713},
                 {"nvda-current-1999-2014.csv", 4012},
                 {"lloy-l-current-2019-2020.csv", 255}};
    for (const auto& c : cases) {
        const std::string path = std::string(SV_YAHOO_DATA) + "/" + c.file;
        const CliResult result = runCli(empty, "backtest --spread --avg2 20 --yahoo " + path);
        EXPECT_EQ(result.status, 0) << c.file << ": " << result.err;
        // The command line names no direction, so the expected settings spell out the default,
        // long and short.
        BacktestSettings settings = testing::spreadBets(TradeDirection::LongAndShort);
        settings.averages.averageDays2 = 20;
        const BacktestRun run = backtestYahoo(loadYahooData(path).value(), settings);
        EXPECT_EQ(result.out, printed(run.lines)) << c.file;
        // The whole text was compared with the core's own, which would not reveal a mistake they
        // share. The heading is therefore spelt out too, with the number of days in each download;
        // it names the file without its folder.
        EXPECT_EQ(run.lines[0], "Spread betting, long & short, " + std::to_string(c.days) +
                                    " market days with yahoo data from file " + c.file +
                                    ", using single 20-day simple moving average.");
        // A run without trades would also match the core, so at least one is required.
        EXPECT_GT(run.result.summary.trades, 0) << c.file;
    }
}

// Status 2 marks a command that is wrong in itself: a value out of range, options that do not go
// together, an unknown share. Status 1 marks a file that cannot be opened or read. The error is
// searched for within the message, while standard output must be empty, so that a script never
// takes half a report for a result.
TEST_F(BacktestCliTest, RefusesWhatDoesNotFitAndPrintsNothing) {
    const struct {
        const char* arguments;
        int status;
        const char* error;
    } cases[] = {
        {"backtest --spread --imr 0", 2,
         "The initial margin requirement (IMR) must be at least \u00A3"
         "1."},
        {"backtest --spread --maxbet -1", 2,
         "The maximum bet must be at least \u00A3"
         "1 a point."},
        {"backtest --maxbet 5", 2, "--maxbet needs --spread"},
        {"backtest --avg1 5 --avg2 5", 2, "The two average lengths must differ"},
        {"backtest --months 37", 2, "--months must be a whole number from 1 to 36"},
        {"backtest --spread --direction sideways", 2, "--direction must be long, short or both"},
        {"backtest --share NOSUCH", 2, "no share 'NOSUCH'"},
        {"backtest --share ZIG --details", 2, "--details is for a run over every share"},
        {"backtest --yahoo prices.csv --share ZIG", 2, "--share does not apply to a Yahoo file"},
        {"backtest --yahoo missing.csv", 1, "Cannot open the file \"missing.csv\"."},
        {"backtest --format csv", 2, "text only"},
        {"backtest --file nowhere.dat", 1, "cannot read the prices file nowhere.dat"},
        // A FIFO is refused at once, never read: that would wait for a writer for ever.
        {"backtest --yahoo fifo.csv", 1, "Cannot open the file \"fifo.csv\"."},
    };
    // An assertion that ends the test, because without the FIFO its case would still pass: a file
    // that does not exist gives the same message.
    ASSERT_EQ(::mkfifo((folder / "fifo.csv").c_str(), 0600), 0);
    for (const auto& c : cases) {
        const CliResult result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

} // namespace
} // namespace sv
