// The market database's marks, ingest's checks of the date, and drop-last-day: each
// refusal leaves the file exactly as it was.
#include "cli_commands.h"
#include "cmdline/command_line.h"
#include "database_dump.h"
#include "intake/ingest.h"
#include "market/drop_last_day.h"
#include "market/market_export.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace sv::server {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cmdline::guardedMain("stockvane-priceserver", out, err,
                                            [&] { return runCommand(args, out, err); });
    return {status, out.str(), err.str()};
}

void sql(const fs::path& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A market of three days, 2 to 4 March 2026, made by ingest.
void makeMarket(const fs::path& path) {
    MarketDb db = MarketDb::open(path, true).value();
    for (const int day : {2, 3, 4})
        ASSERT_TRUE(ingestDay(db, {2026, 3, day},
                              {"p.csv", day == 4 ? "A,11\nN,5\n" : "A,10\nB,20\n"}, std::nullopt)
                        .summary);
}

TEST(MarketMarks, OnlyAMarketIsOpenedAndOtherFilesAreLeftAsTheyWere) {
    sv::testing::TempFolder folder;
    const fs::path empty = folder / "empty.db";
    std::ofstream(empty).flush();
    const fs::path other = folder / "other.db";
    sql(other, "CREATE TABLE notes (id INTEGER, text TEXT); INSERT INTO notes VALUES (1, 'x');");
    const fs::path text = folder / "text.db";
    std::ofstream(text) << "not a database\n";
    const fs::path newer = folder / "newer.db";
    makeMarket(newer);
    sql(newer, "PRAGMA user_version = 99");
    const fs::path prices = folder / "p.csv";
    std::ofstream(prices) << "A,1\n";
    const fs::path closes = folder / "closes.csv";
    std::ofstream(closes) << "2026-03-05,A,1\n";

    const struct {
        fs::path file;
        const char* message;
    } files[] = {
        {empty, "is not a Stockvane market database"},
        {other, "is not a Stockvane market database"},
        {text, "file is not a database"},
        {newer, "is a market of a newer Stockvane"},
    };
    const std::vector<std::vector<std::string>> commands = {
        {"serve", "--port", "0"},
        {"ingest", "--date", "2026-03-05", prices.string()},
        {"export", "--back", "0", "--out", (folder / "out.dat").string()},
        {"drop-last-day"},
        {"import", closes.string()},
    };
    for (const auto& file : files)
        for (std::vector<std::string> args : commands) {
            const std::size_t before = testing::databaseDumpHash(file.file);
            const auto bytes = sv::testing::readBytes(file.file);
            args.insert(args.begin() + 1, {"--db", file.file.string()});
            const Outcome outcome = run(args);
            EXPECT_EQ(outcome.status, 1) << args[0] << " " << file.file;
            EXPECT_NE(outcome.err.find(file.message), std::string::npos)
                << args[0] << ": " << outcome.err;
            EXPECT_EQ(testing::databaseDumpHash(file.file), before) << args[0] << " " << file.file;
            if (file.file != newer) {
                EXPECT_EQ(sv::testing::readBytes(file.file), bytes) << args[0];
            }
            EXPECT_FALSE(fs::exists(folder / "out.dat"));
        }
}

TEST(MarketMarks, AMarketFromBeforeTheMarksIsRecognisedAndMarked) {
    sv::testing::TempFolder folder;
    const fs::path path = folder / "market.db";
    makeMarket(path);
    sql(path, "PRAGMA application_id = 0; PRAGMA user_version = 0;");
    const Outcome dropped = run({"drop-last-day", "--db", path.string(), "--dry-run"});
    EXPECT_EQ(dropped.status, 0) << dropped.err;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &query, nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(query, 0), MarketApplicationId);
    sqlite3_finalize(query);
    sqlite3_close(db);
}

// What a user gets wrong is told on one line of standard error with status 1, and leaves
// every file as it was: no half-made demo market, no export.
TEST(MarketRefusals, AreToldOnOneLineWithStatus1) {
    sv::testing::TempFolder folder;
    const fs::path market = folder / "market.db";
    makeMarket(market);
    const fs::path damaged = folder / "damaged.db";
    makeMarket(damaged);
    sql(damaged, "UPDATE latest_state SET prices = x'00'");
    const fs::path prices = folder / "p.csv";
    std::ofstream(prices) << "A,12\n";
    const std::string out = (folder / "out.dat").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"demo", "--db", (folder / "old.db").string(), "--end-date", "2001-06-01"},
         "The demo market must start after the year 2000."},
        {{"demo", "--db", market.string()},
         market.string() + " already exists; the demo makes a new market"},
        {{"demo", "--db", (folder / "none" / "d.db").string()},
         "Cannot open " + (folder / "none" / "d.db").string() + ": unable to open database file"},
        {{"export", "--db", market.string(), "--back", "3", "--out", out},
         "the market has only 3 days"},
        {{"export", "--db", market.string(), "--date", "2026-03-07", "--out", out},
         "2026-03-07 is not a market day of this market"},
        {{"ingest", "--db", damaged.string(), "--date", "2026-03-05", prices.string()},
         "The market's latest state is damaged"},
        {{"ingest", "--db", damaged.string(), "--date", "2026-03-05", "--dry-run", prices.string()},
         "The market's latest state is damaged"},
    };
    for (const auto& c : cases) {
        const std::size_t before = testing::databaseDumpHash(market);
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, 1) << c.message;
        EXPECT_EQ(outcome.err, "stockvane-priceserver: " + c.message + "\n");
        EXPECT_EQ(outcome.out, "") << c.message;
        EXPECT_EQ(testing::databaseDumpHash(market), before) << c.message;
    }
    EXPECT_FALSE(fs::exists(folder / "old.db"));
    EXPECT_FALSE(fs::exists(folder / "out.dat"));
}

TEST(IngestDates, RefusesDaysAfterTomorrowAndWeekendsUnlessAllowed) {
    const CalendarDate today{2026, 3, 5}; // a Thursday
    const struct {
        CalendarDate date;
        bool allowWeekend;
        const char* message; // nullptr: taken
    } cases[] = {
        {{2026, 3, 7}, false, "the date 2026-03-07 is after tomorrow (2026-03-06)"},
        {{2036, 3, 6}, false, "the date 2036-03-06 is after tomorrow"},
        {{2026, 2, 28}, false, "the date 2026-02-28 is a Saturday; give --allow-weekend"},
        {{2026, 3, 1}, true, nullptr},
        {{2026, 3, 6}, false, nullptr},
    };
    for (const auto& c : cases) {
        sv::testing::TempFolder folder;
        MarketDb db = MarketDb::open(folder / "market.db", true).value();
        IngestOptions options;
        options.today = today;
        ASSERT_TRUE(
            ingestDay(db, {2026, 2, 27}, {"p.csv", "A,1\n"}, std::nullopt, options).summary);
        const std::size_t before = testing::databaseDumpHash(folder / "market.db");
        options.allowWeekend = c.allowWeekend;
        const IngestResult result =
            ingestDay(db, c.date, {"p.csv", "A,2\n"}, std::nullopt, options);
        EXPECT_EQ(result.summary.has_value(), c.message == nullptr)
            << isoText(c.date) << ": " << result.summary.error();
        if (c.message) {
            EXPECT_NE(result.summary.error().find(c.message), std::string::npos)
                << result.summary.error();
            EXPECT_EQ(testing::databaseDumpHash(folder / "market.db"), before);
        }
    }

    sv::testing::TempFolder folder;
    const fs::path path = folder / "market.db";
    makeMarket(path);
    const fs::path prices = folder / "p.csv";
    std::ofstream(prices) << "A,12\n";
    const std::size_t before = testing::databaseDumpHash(path);
    const Outcome saturday =
        run({"ingest", "--db", path.string(), "--date", "2026-03-07", prices.string()});
    EXPECT_EQ(saturday.status, 1);
    EXPECT_EQ(saturday.err, "stockvane-priceserver: the date 2026-03-07 is a Saturday; give "
                            "--allow-weekend for a market that trades then\n");
    EXPECT_EQ(testing::databaseDumpHash(path), before);
    EXPECT_EQ(run({"ingest", "--db", path.string(), "--date", "2026-03-07", "--allow-weekend",
                   "--allow-leavers", prices.string()})
                  .status,
              0);
}

TEST(DropLastDay, TakesTheLastDayBackSoItCanBeIngestedAgain) {
    sv::testing::TempFolder folder;
    const fs::path path = folder / "market.db";
    makeMarket(path);
    std::optional<PriceStore> before;
    {
        MarketDb db = MarketDb::open(path, false).value();
        before = replayToDate(db, packMarketDate({2026, 3, 3})).value();
    }
    const std::size_t full = testing::databaseDumpHash(path);

    Outcome outcome = run({"drop-last-day", "--db", path.string(), "--dry-run"});
    EXPECT_EQ(outcome.out, "Would drop 2026-03-04; the last market day would be 2026-03-03 and "
                           "the market would have 2 days. Nothing was written.\n");
    EXPECT_EQ(testing::databaseDumpHash(path), full);

    outcome = run({"drop-last-day", "--db", path.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Dropped 2026-03-04; the last market day is now 2026-03-03 and the "
                           "market has 2 days.\n");
    {
        MarketDb db = MarketDb::open(path, false).value();
        const auto state = db.latestState().value();
        ASSERT_TRUE(state);
        EXPECT_EQ(state->first, 1);
        EXPECT_EQ(state->second.shareNames, before->shareNames);
        EXPECT_TRUE(state->second.priceRows == before->priceRows);
        ASSERT_TRUE(ingestDay(db, {2026, 3, 4}, {"p.csv", "A,11\nN,5\n"}, std::nullopt).summary);
    }
    EXPECT_EQ(testing::databaseDumpHash(path), full)
        << "ingesting the day again gives the same market";

    ASSERT_EQ(run({"drop-last-day", "--db", path.string()}).status, 0);
    ASSERT_EQ(run({"drop-last-day", "--db", path.string()}).status, 0);
    const std::size_t one = testing::databaseDumpHash(path);
    outcome = run({"drop-last-day", "--db", path.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "stockvane-priceserver: the market has 1 market days; dropping the "
                           "last would leave it empty\n");
    EXPECT_EQ(testing::databaseDumpHash(path), one);
}

} // namespace
} // namespace sv::server
