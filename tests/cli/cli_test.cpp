// The command-line tool run as a program over a small prices file in a temporary folder.
#include "cli_run.h"
#include "dates/calendar_date.h"
#include "store/prices_file.h"
#include "support/analysis_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::rowEndingWith;
using testing::TempFolder;
using testing::writeBytes;

using Result = testing::CliResult;
using testing::runCli;

// Market days on consecutive calendar days up to Friday 14 June 2024. GONE is delisted;
// \xC9 is E-acute.
PriceStore smallMarket() {
    // The last prices of a row decide which lists the share appears in, so a change here changes
    // the expected outputs below. GONE ends in 0 and is the share `delisted` prints. NEWBIE has a
    // single price with no fill before it, so `recent` finds it. FLAT and the accented name stand
    // at 200 or more and drop out under a threshold of 50. The comma in A,B makes the CSV output
    // quote that name.
    PriceStore store = testing::storeOf(
        {
            {"GONE", rowEndingWith({30, 0}, 30)},
            {"UP", rowEndingWith({10, 10, 10, 12, 12}, 10)},
            {"FLAT", rowEndingWith({200, 201}, 200)},
            {"R\xC9SUM\xC9", rowEndingWith({200, 205}, 200)},
            {"A,B", rowEndingWith({20, 17}, 20)},
            {"NEWBIE", rowEndingWith({40})},
        },
        1);
    CalendarDate date{2024, 6, 14};
    // Fills the dates from the newest cell back. The date steps back after it is stored, so the
    // last index holds 14 June itself and the one before it 13 June. UP's rise from 10 to 12
    // therefore falls on the 13th. Weekends count as market days here.
    for (int d = DayCount - 1; d >= 0; --d) {
        store.marketDates[d] = static_cast<PackedDate>(marketDateKey(date));
        date = daysEarlier(date, 1);
    }
    return store;
}

// GoogleTest makes a new fixture object for each test and calls SetUp before its body, so the
// prices file is written afresh and a test may add further files beside it.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override { EXPECT_TRUE(savePricesFile(folder.path(), smallMarket())); }
    TempFolder folder;
};

// The whole output is compared, so order, counts and spacing matter. A heading's count takes in
// the average's line: 7 is six shares and AllShareAvg. With `--avg1 5 --avg2 3` UP's last five
// prices average 10.8 and its last three 11.33, so it is Above even though the longer length is
// given first. A,B falls from 20 to 17, which is printed as 15% under Fallers but as -15 in CSV.
TEST_F(CliTest, PrintsEachListAsTheWindowShowsIt) {
    const struct {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"shares", "Shares (7)\nAllShareAvg\nA,B\nFLAT\nGONE\nNEWBIE\nR\u00C9SUM\u00C9\nUP\n"},
        {"shares --scope 1 --threshold 50", "Shares (5)\nAlwaysPenAv\nA,B\nGONE\nNEWBIE\nUP\n"},
        // Defaults: 28 and 87 days, simple, crossing in the last market day.
        {"averages", "Above (2)\nFLAT\nR\u00C9SUM\u00C9\n\nBelow (0)\n"},
        {"averages --avg1 5 --avg2 3 --no-crossing",
         "Above (3)\nFLAT\nR\u00C9SUM\u00C9\nUP\n\nBelow (1)\nA,B\n"},
        {"averages --avg1 30 --avg2 30", "Above (0)\n\nBelow (0)\n"},
        // 200 to 201 rounds to 0 per cent, 200 to 205 to 2.
        {"movers --from 2024-06-13 --to 2024-06-14",
         "Risers (1)\nR\u00C9SUM\u00C9    2%\n\nFallers (1)\nA,B       15%\n"},
        {"movers", "Risers (1)\nR\u00C9SUM\u00C9    2%\n\nFallers (1)\nA,B       15%\n"},
        // A week back from the 13th: UP moved from 10 to 12, the others had not moved yet.
        {"movers --period week --to 2024-06-13", "Risers (1)\nUP        20%\n\nFallers (0)\n"},
        {"highs-lows --within 10",
         "Highs (3)\nFLAT\nR\u00C9SUM\u00C9\nUP\n\nLows (2)\nA,B\nNEWBIE\n"},
        {"recent", "Recent issues (1)\nNEWBIE\n"},
        {"delisted", "Delisted? (1)\nGONE\n"},
        {"movers --to 2024-06-14 --format csv", "name,value\nR\u00C9SUM\u00C9,2\n\"A,B\",-15\n"},
        {"recent --days 3 --format csv", "name,value\nNEWBIE,Recent issues\n"},
    };
    for (const auto& c : cases) {
        const Result result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, c.output) << c.arguments;
        // A successful run must leave the error stream empty, so a warning beside correct output
        // also fails the case.
        EXPECT_EQ(result.err, "") << c.arguments;
    }
}

TEST_F(CliTest, RefusesBadOptionsWithOneLineAndStatus2) {
    // No other.dat exists in this test, and a missing prices file gives status 1. Status 2 for the
    // last case, which names --file on both sides of the command, thus shows that the command line
    // is judged before the file is opened.
    const char* cases[] = {
        "",
        "bogus",
        "shares extra",
        "averages --avg1",
        "averages --avg1 0",
        "averages --avg2 500",
        "averages --avg1 x",
        "averages --crossing 3 --no-crossing",
        "averages --crossing 100",
        "averages --exp yes",
        "movers --from 2024-02-30",
        "movers --to 14/06/2024",
        "movers --from 2024-05-01 --period week",
        "movers --period fortnight",
        // An empty list would pass for a quiet market.
        "movers --to 2020-01-01",
        "movers --from 2024-06-14 --to 2024-06-13",
        "highs-lows --within 61",
        "highs-lows --months 0",
        "recent --days 499",
        "shares --scope 6",
        "shares --threshold 0",
        "shares --scope 1 --scope 2",
        "shares --format xml",
        "delisted --scope 1",
        "--file",
        "--file other.dat",
        "--scope 1 shares",
        "--file other.dat shares --file other.dat",
    };
    for (const char* arguments : cases) {
        const Result result = runCli(folder, arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_EQ(result.out, "") << arguments;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix without scanning the rest of the text.
        EXPECT_EQ(result.err.rfind("stockvane-cli: ", 0), 0u) << arguments << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << arguments;
    }
}

// A prices file that cannot be read is no mistake on the command line: the run fails as
// any other failure does, with the file's path and the reason.
TEST_F(CliTest, RefusesAnUnreadablePricesFileWithOneLineAndStatus1) {
    // The 100 zero bytes give a count of 0 shares, and a file of 0 shares still needs 1504 bytes,
    // so the length gives the damage away.
    writeBytes(folder / "short.dat", std::vector<unsigned char>(100, 0));
    const struct {
        const char* arguments;
        // The start of the message after the program's name. What follows is left open, as in the
        // last case, which stops before the byte counts.
        const char* error;
    } cases[] = {
        {"shares --file missing.dat", "cannot read the prices file missing.dat: it does not exist"},
        {"shares --file short.dat",
         "cannot read the prices file short.dat: it is damaged: 100 bytes long where the 0 shares "
         "it counts need 1504"},
        {"--file missing.dat shares", "cannot read the prices file missing.dat: it does not exist"},
        {"--file short.dat delisted", "cannot read the prices file short.dat: it is damaged"},
    };
    for (const auto& c : cases) {
        const Result result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err.rfind(std::string("stockvane-cli: ") + c.error, 0), 0u)
            << c.arguments << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.arguments;
    }
}

TEST_F(CliTest, TakesFileAndFormatBeforeOrAfterTheCommand) {
    // Another market than the folder's own file, so the output shows which file was read.
    writeBytes(folder / "other.dat",
               serialisePrices(testing::storeOf({{"LEFT", rowEndingWith({5, 0})}}, 1)));
    // LEFT ends in 0 and is listed as delisted, where the folder's own file would give GONE. The
    // last case names no file and so finds NEWBIE in the folder's own.
    const struct {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"delisted --file other.dat", "Delisted? (1)\nLEFT\n"},
        {"--file other.dat delisted", "Delisted? (1)\nLEFT\n"},
        {"--format csv delisted --file other.dat", "name,value\nLEFT,Delisted?\n"},
        {"--file other.dat --format csv delisted", "name,value\nLEFT,Delisted?\n"},
        {"--format csv recent --days 3", "name,value\nNEWBIE,Recent issues\n"},
    };
    for (const auto& c : cases) {
        const Result result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, c.output) << c.arguments;
    }
}

// A plain TEST has no fixture, so no SetUp puts a prices file in the folder. The error must name
// the default file.
TEST(Cli, WithoutAPricesFileInTheFolderFails) {
    TempFolder empty;
    const Result result = runCli(empty, "delisted");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("stockvane.dat"), std::string::npos);
}

} // namespace
} // namespace sv
