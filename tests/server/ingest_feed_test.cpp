// Ingest of real feeds: names quoted as spreadsheets write them, a dry run, and a day that
// would delist a large part of the market.
#include "cli_commands.h"
#include "intake/ingest.h"
#include "intake/quotes_csv.h"
#include "quotes_refusal.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sv::server {
namespace {

TEST(QuotesCsvQuoting, ReadsFieldsQuotedAsSpreadsheetsWriteThem) {
    const Result<std::vector<QuoteLine>> parsed = parseQuotesCsv("\"Name\",\"Price\"\r\n"
                                                                 "\"B\",10\r\n"
                                                                 "  \"A B PLC\" , 7\r\n"
                                                                 "C,\"12.5\"\r\n"
                                                                 "\"\xC2\xA3X\",\r\n",
                                                                 "p.csv");
    ASSERT_EQ(parsed.error(), "");
    const struct {
        const char* name;
        PackedPrice cell;
    } expected[] = {
        {"B        ", 10}, {"A B PLC  ", 7}, {"C        ", 12 | 2u << 14}, {"\xA3X       ", 0}};
    ASSERT_EQ(parsed->size(), std::size(expected));
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        EXPECT_EQ((*parsed)[i].name, expected[i].name);
        EXPECT_EQ((*parsed)[i].cell, expected[i].cell) << expected[i].name;
    }
}

TEST(QuotesCsvQuoting, RefusesStrayQuotesAndWhatANameCannotHoldByLine) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"A,1\n\"A \"\"B\"\" PLC\",123\n", 2, "the name has a quote"},
        {"A,1\n\"B\"\"\",1\n", 2, "the name has a quote"},
        {"A,1\n\"B\"C,1\n", 2, "a stray quote"},
        {"A,1\n\"B,1\n", 2, "no closing quote"},
        {"A,1\nB,\"1\n", 2, "no closing quote"},
        {"A,1\nB,\"1\"x\n", 2, "a stray quote"},
        {"\"B,C\",1\n", 1, "a share name cannot hold a comma"},
        {"A,1\n\"\",1\n", 2, "the share name is empty"},
        {"A,1\n\"A\",2\n", 2, "listed twice (first on line 1)"},
    };
    for (const auto& c : cases)
        testing::expectQuotesRefused(c.text, c.line, c.reason);
}

// A market of twenty shares S00 to S19 quoted on 2 and 3 March 2026.
class IngestFeedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MarketDb db = MarketDb::open(database, true).value();
        for (const int day : {2, 3})
            ASSERT_TRUE(ingestDay(db, {2026, 3, day}, {"p.csv", pricesWithout(0)}, {}).summary);
    }
    // The prices of the 20 shares at 10p but the first `leaving`, and of `extra` lines.
    static std::string pricesWithout(int leaving, const std::string& extra = "") {
        std::string csv;
        for (int i = leaving; i < 20; ++i)
            csv += "S" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ",10\n";
        return csv + extra;
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // Runs the price server's command line; returns its status with its output in out, err.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return runCommand(args, out, err);
    }
    // The market's days and its latest state, to show that nothing was written.
    std::string marketShape() {
        MarketDb db = MarketDb::open(database, false).value();
        const auto state = db.latestState().value();
        return std::to_string(db.days().size()) + " " + (state ? state->second.shareNames : "");
    }
    sv::testing::TempFolder folder;
    std::filesystem::path database = folder / "market.db";
    std::ostringstream out, err;
};

TEST_F(IngestFeedTest, DryRunTellsNewLeavingAndCorrectedSharesAndWritesNothing) {
    const std::string before = marketShape();
    const auto prices = write("p.csv", pricesWithout(2, "\"NEW, \"\"Q\"\"\",1\nNEWER,2.75\n"));
    const auto fixed = write("fixed.csv", pricesWithout(2, "NEWER,2.75\n\"NEW\",1\n"));
    const auto corrections = write("c.csv", "S05,12.25\n");
    ASSERT_EQ(run({"ingest", "--db", database.string(), "--date", "2026-03-04", prices.string(),
                   "--dry-run"}),
              1)
        << "a refused file is refused in a dry run too";
    ASSERT_EQ(run({"ingest", "--db", database.string(), "--date=2026-03-04", fixed.string(),
                   "--corrections", corrections.string(), "--dry-run"}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "new NEWER\n"
                         "new NEW\n"
                         "leaving S00\n"
                         "leaving S01\n"
                         "correction S05: 10 -> 12\xC2\xBC\n"
                         "Would add 2026-03-04: 20 shares quoted, 2 new, 2 leaving, 1 "
                         "corrections; the market would have 3 days. Nothing was written.\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(marketShape(), before);
    ASSERT_EQ(run({"ingest", "--db", database.string(), "--date", "2026-03-04", fixed.string(),
                   "--corrections", corrections.string()}),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "Added 2026-03-04: 20 shares quoted, 2 new, 2 leaving, 1 corrections; "
                         "the market has 3 days.\n");
}

TEST_F(IngestFeedTest, RefusesADayThatDelistsOverATenthUnlessLeaversAreAllowed) {
    const std::string before = marketShape();
    const struct {
        int leaving;
        std::vector<std::string> options;
        int status;
        const char* message;
    } cases[] = {
        {3, {}, 1, "the day would delist 3 of the 20 live shares, more than a tenth"},
        {20, {}, 1, "the day would delist 20 of the 20"},
        {3, {"--dry-run"}, 1, "leaving S02\n"},
        {3, {"--dry-run", "--allow-leavers"}, 0, "Would add 2026-03-04"},
    };
    for (const auto& c : cases) {
        const auto prices = write("p.csv", pricesWithout(c.leaving, "N,1\n"));
        std::vector<std::string> args = {"ingest", "--db",       database.string(),
                                         "--date", "2026-03-04", prices.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(run(args), c.status) << c.message << ": " << err.str();
        EXPECT_NE((out.str() + err.str()).find(c.message), std::string::npos)
            << out.str() << err.str();
        EXPECT_EQ(marketShape(), before) << c.message;
    }
    EXPECT_EQ(run({"ingest", "--db", database.string(), "--date", "2026-03-04",
                   write("p.csv", pricesWithout(2)).string()}),
              0)
        << "a tenth may leave: " << err.str();
    EXPECT_EQ(run({"ingest", "--db", database.string(), "--date", "2026-03-05",
                   write("p.csv", pricesWithout(10)).string(), "--allow-leavers"}),
              0)
        << err.str();
    EXPECT_NE(out.str().find("8 leaving"), std::string::npos) << out.str();
}

} // namespace
} // namespace sv::server
