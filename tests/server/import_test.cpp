// The import command: files, folders and archives into a market, the market-day rule, shares
// that stop trading, reruns, the report, and refusals that leave the database as it was.
#include "cli_commands.h"
#include "cmdline/command_line.h"
#include "database_dump.h"
#include "market/market_export.h"
#include "store/packed.h"
#include "store/prices_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace sv::server {
namespace {

namespace fs = std::filesystem;

// Runs the import command inside the test process on files written to a folder of its own, then
// opens the database separately to see what was stored. Each test starts without a database, so
// its first import creates the market.
class ImportTest : public ::testing::Test {
  protected:
    sv::testing::TempFolder folder;
    // Initialised from the folder, which must therefore stay declared above it.
    fs::path database = folder / "market.db";
    // Replaced by every run, so a test must check them before it runs the next command.
    std::string out, err;

    fs::path write(const std::string& name, const std::string& text) {
        fs::create_directories((folder / name).parent_path());
        // Replaces a file of the same name. The stream is a temporary that closes at the end of
        // the statement, so the text is in the file before an import reads it.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // Writes an archive of the members (name, text) in the given order.
    fs::path writeZip(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& members) {
        const fs::path path = folder / name;
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [member, text] : members) {
            // The 0 leaves ownership with the caller: the archive only points at the text until it
            // is closed. That works because the loop binds to the members by reference and they
            // outlive this call.
            zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
            zip_file_add(zip, member.c_str(), source, ZIP_FL_OVERWRITE);
        }
        // Only now are the members read and the archive written to disk.
        zip_close(zip);
        return path;
    }
    // Runs the command line as the program does; its output in out and err.
    int run(std::vector<std::string> args) {
        std::ostringstream o, e;
        const int status = cmdline::guardedMain("stockvane-priceserver", o, e,
                                                [&] { return runCommand(args, o, e); });
        out = o.str();
        err = e.str();
        return status;
    }
    int import(std::vector<std::string> args) {
        // Put in front, so a test can pass further options such as --dry-run ahead of its files.
        args.insert(args.begin(), {"import", "--db", database.string()});
        return run(args);
    }
    PriceStore latest() {
        // Opened for this call alone and closed on return, so the tests hold no handle on the
        // database while a command runs. The market must have at least one day, or taking the
        // value fails.
        MarketDb db = MarketDb::open(database, false).value();
        return db.latestState().value().value().second;
    }
    // The latest stored row of a share, newest day last.
    std::vector<PackedPrice> row(const PriceStore& store, const std::string& name) {
        // Searches from the end, where the live shares are, so a live row is found before a
        // delisted one of the same name.
        for (int r = store.shareCount() - 1; r >= 0; --r)
            if (store.shareName(r) == nameSlot(name)) {
                const auto& cells = store.priceRows[static_cast<std::size_t>(r)];
                return {cells.begin(), cells.end()};
            }
        // An unknown share gives a full row of zeros, the same as one without prices, so callers
        // can index it without a check.
        return std::vector<PackedPrice>(DayCount);
    }
    bool isLive(const PriceStore& store, const std::string& name) {
        // Rows below delistedCount belong to shares that have left; the live ones follow them.
        for (int r = store.delistedCount; r < store.shareCount(); ++r)
            if (store.shareName(r) == nameSlot(name)) return true;
        return false;
    }
};

// The closes of shares A, B and C on the weekdays from Monday 6 January 2025, n days.
std::string closes(int days, const std::string& shares = "ABC", int price = 100) {
    std::string text = "date,name,close\n";
    CalendarDate date{2025, 1, 6};
    // Counts only the days written; a weekend moves the date on but not the count.
    for (int d = 0; d < days;) {
        if (weekday(date) < 5) {
            for (const char share : shares)
                text += isoText(date) + "," + share + "," + std::to_string(price + d) + "\n";
            ++d;
        }
        // Goes through day numbers so that the ends of months and years carry over.
        date = civilFromDays(daysFromCivil(date) + 1);
    }
    return text;
}

TEST_F(ImportTest, RealYahooFilesMakeOneMarketThatExportsAsAPricesFile) {
    ASSERT_EQ(import({SV_SOURCE_DIR "/tests/data/yahoo"}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find("Read 5 files (5 yahoo, 0 ascii, 0 closes)"), std::string::npos) << out;
    EXPECT_NE(out.find("1 other files left alone"), std::string::npos) << out << "README.md";
    EXPECT_NE(out.find("Median price of the last day, 2020-11-26: 36.50p over 1 shares."),
              std::string::npos)
        << out;

    const fs::path prices = folder / "stockvane.dat";
    ASSERT_EQ(run({"export", "--db", database.string(), "--back", "0", "--out", prices.string()}),
              0)
        << err;
    // Parses the exported file, so the checks below cover the export as well as the import.
    const std::optional<PriceStore> store = parsePrices(sv::testing::readBytes(prices));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->marketDates[DayCount - 1], packMarketDate({2020, 11, 26}));
    // Market days come only from dates in the files: the day before 26 November 2019 is the last
    // one of 2014, with nothing filled in for the years between.
    EXPECT_EQ(store->marketDates[DayCount - 255], packMarketDate({2019, 11, 26}));
    EXPECT_EQ(store->marketDates[DayCount - 256], packMarketDate({2014, 12, 31}));
    EXPECT_TRUE(isLive(*store, "LLOY"));
    EXPECT_FALSE(isLive(*store, "NVDA"));
    EXPECT_FALSE(isLive(*store, "YHOO"));
    // Prices are rounded to quarters: 36.455002 is 145.82 of them, so 146 or 36.5p. In the same
    // way 20.049999 becomes 80 quarters and 50.509998 becomes 202.
    EXPECT_EQ(unpackPrice(row(*store, "LLOY")[DayCount - 1]), 36.5f) << "36.455002p";
    EXPECT_EQ(unpackPrice(row(*store, "NVDA")[DayCount - 256]), 20.0f) << "$20.049999 as pence";
    EXPECT_EQ(unpackPrice(row(*store, "YHOO")[DayCount - 256]), 50.5f) << "$50.509998 as pence";
    EXPECT_EQ(row(*store, "NVDA")[DayCount - 255], 0) << "left at the end of 2014";
    for (const char* gone : {"MSFT", "ORCL"})
        for (const PackedPrice cell : row(*store, gone))
            EXPECT_EQ(cell, 0) << gone;
}

TEST_F(ImportTest, ADateWithUnderAQuarterOfTheSharesIsSkippedAndReported) {
    // Five shares on ten weekdays; A alone has a row on Saturday 11 January.
    write("a.csv", closes(10, "ABCDE") + "2025-01-11,A,1\n");
    ASSERT_EQ(import({(folder / "a.csv").string()}), 0) << err;
    // One share of five is 20 percent, below the quarter that a market day needs.
    EXPECT_NE(out.find("Skipped 1 dates on which under a quarter of the listed shares have a "
                       "close: 2025-01-11 (1 of 5)."),
              std::string::npos)
        << out;
    // The ten weekdays remain, so the skipped Saturday neither adds a day nor breaks the import.
    EXPECT_NE(out.find("Added 10 market days from 2025-01-06 to 2025-01-17: 5 new shares, 0 "
                       "leaving; the market has 10 days."),
              std::string::npos)
        << out;
    MarketDb db = MarketDb::open(database, false).value();
    EXPECT_EQ(db.days().size(), 10u);
}

TEST_F(ImportTest, AShareThatStopsLeavesOnlyOutsideLeaveAfter) {
    // B stops after 12 of the 20 days: 8 market days before the last.
    const struct {
        // Number of market days a share may lack a close before it leaves. B lacks 8, so a limit
        // of 8 keeps it and 7 does not.
        const char* leaveAfter;
        bool bLive;
    } cases[] = {{"8", true}, {"7", false}, {"0", false}};
    for (const auto& c : cases) {
        // Each case needs a new market, as an existing one would already hold all these days.
        fs::remove(database);
        write("a.csv", closes(20, "AC"));
        write("b.csv", closes(12, "B"));
        ASSERT_EQ(import({"--leave-after", c.leaveAfter, (folder / "a.csv").string(),
                          (folder / "b.csv").string()}),
                  0)
            << err;
        const PriceStore store = latest();
        EXPECT_EQ(isLive(store, "B"), c.bLive) << c.leaveAfter;
        const std::vector<PackedPrice> b = row(store, "B");
        // Day 12 is eight days before the last cell, and its close is 100 + 11. A whole number of
        // pence is stored as that same number, so the cell is compared without unpacking.
        EXPECT_EQ(b[DayCount - 9], 111) << "its last close, on day 12";
        EXPECT_EQ(b[DayCount - 8], 0) << "no price after it";
        EXPECT_EQ(out.find(c.bLive ? "0 leaving" : "1 leaving") != std::string::npos, true) << out;
    }
}

TEST_F(ImportTest, ARerunAddsNewerDaysAndReportsStoredDaysThatDiffer) {
    write("a.csv", closes(5));
    ASSERT_EQ(import({(folder / "a.csv").string()}), 0) << err;
    const PriceStore before = latest();

    // The same files a day later, with B's close on 7 January changed.
    std::string later = closes(6);
    // Both texts are 16 characters long, so only the price changes and every other row stays in
    // place.
    later.replace(later.find("2025-01-07,B,101"), 16, "2025-01-07,B,999");
    write("a.csv", later);
    // The dry run comes first, on the same file as the real one, to show that it announces the new
    // day and stores nothing.
    ASSERT_EQ(import({"--dry-run", (folder / "a.csv").string()}), 0) << err;
    EXPECT_NE(out.find("Would add 1 market days from 2025-01-13 to 2025-01-13: 0 new shares, 0 "
                       "leaving; the market would have 6 days. Nothing was written."),
              std::string::npos)
        << out;
    EXPECT_TRUE(latest().priceRows == before.priceRows);

    ASSERT_EQ(import({(folder / "a.csv").string()}), 0) << err;
    // The whole report is compared, so an extra or missing line fails too. The 18 closes are six
    // days of three shares, including the stored days that are read again.
    EXPECT_EQ(out, "Read 1 files (0 yahoo, 0 ascii, 1 closes): 18 closes of 3 shares.\n"
                   "Market days in the files: 6 from 2025-01-06 to 2025-01-13.\n"
                   "Stored days whose closes differ from the files (left as they are): 1: "
                   "2025-01-07 (1 shares).\n"
                   "Added 1 market days from 2025-01-13 to 2025-01-13: 0 new shares, 0 leaving; "
                   "the market has 6 days.\n"
                   "Median price of the last day, 2025-01-13: 105.00p over 3 shares.\n");
    const PriceStore after = latest();
    // Of six days, 7 January is the second and so the fifth cell from the end. It keeps 101
    // although the file now says 999.
    EXPECT_EQ(row(after, "B")[DayCount - 5], 101) << "the stored day is left as it is";
    EXPECT_EQ(row(after, "B")[DayCount - 1], 105);

    // A third run over the same file finds nothing newer and still counts as success.
    ASSERT_EQ(import({(folder / "a.csv").string()}), 0) << err;
    EXPECT_NE(out.find("The market is up to date: the files hold no day after its last day, "
                       "2025-01-13."),
              std::string::npos)
        << out;
}

TEST_F(ImportTest, ReadsFoldersRecursivelyAndArchivesInPlaceTellingProgress) {
    write("in/b/two.csv", closes(3, "B"));
    write("in/a.csv", closes(3, "A"));
    write("in/notes.md", "not prices");
    writeZip("in/c.zip", {{"deep/c.csv", closes(3, "C")}, {"readme.pdf", "x"}});
    ASSERT_EQ(import({"--progress", (folder / "in").string()}), 0) << err;
    // The total covers just the files that hold prices, with the archive's member counted like the
    // two in folders; the notes and the PDF are not in it. The first line reports 0 before any
    // file is done.
    EXPECT_EQ(err, "progress 0 3\nprogress 1 3\nprogress 2 3\nprogress 3 3\n");
    EXPECT_NE(out.find("Read 3 files (0 yahoo, 0 ascii, 3 closes): 9 closes of 3 shares. 2 other "
                       "files left alone"),
              std::string::npos)
        << out;
    EXPECT_TRUE(isLive(latest(), "C"));
}

TEST_F(ImportTest, RefusalsNameFileAndLineAndLeaveTheDatabaseAsItWas) {
    write("good.csv", closes(3));
    // Stores 6 to 8 January, so that every file below is about new days and a partly applied
    // import would change the database.
    ASSERT_EQ(import({(folder / "good.csv").string()}), 0) << err;
    write("next.csv", closes(4));
    // Disagrees with next.csv, which gives A 103p on 9 January; the message must name both places.
    write("conflict.csv", "date,name,close\n2025-01-09,A,555\n");
    write("long.csv", "2025-01-09,LONGERTHAN9,1\n");
    write("bad.txt", "A,20250109,1,1,1,5,7\nA,2025-01-10,1,1,1,5,7\n");
    writeZip("pack.zip", {{"x/ok.csv", closes(4)}, {"x/y.csv", "2025-01-09,A,1\nnonsense\n"}});
    // Several cases pair a good file with a bad one, or hold both in one archive, so the good part
    // must be given up as well.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"next.csv", "conflict.csv"}, "next.csv:11 and "},
        {{"long.csv"}, "long.csv:1: the name \"LONGERTHAN9\" is longer than 9 bytes"},
        {{"next.csv", "bad.txt"}, "bad.txt:2: the date \"2025-01-10\" is not a date yyyymmdd"},
        {{"pack.zip"}, "pack.zip:x/y.csv:2: expected date,name,close"},
        {{"missing.csv"}, "missing.csv: no such file or folder"},
    };
    const std::size_t before = testing::databaseDumpHash(database);
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const std::string& name : c.args)
            args.push_back((folder / name).string());
        EXPECT_EQ(import(args), 1) << c.message;
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Exactly one line end: a refusal is a single line, without a report or a second message.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Compares a hash of the database's contents with the one taken before the loop, so any
        // trace left by an earlier case fails here too.
        EXPECT_EQ(testing::databaseDumpHash(database), before) << c.message;
    }
    // A refused import into a new database leaves no file behind.
    const fs::path fresh = folder / "fresh.db";
    EXPECT_EQ(run({"import", "--db", fresh.string(), (folder / "next.csv").string(),
                   (folder / "conflict.csv").string()}),
              1);
    EXPECT_NE(err.find("give A on 2025-01-09 different closes (103.00p and 555.00p)"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(fresh));
    // The same good file alone succeeds, so it was the conflict that caused the refusal above.
    EXPECT_EQ(run({"import", "--db", fresh.string(), "--dry-run", (folder / "next.csv").string()}),
              0);
    EXPECT_FALSE(fs::exists(fresh)) << "a dry run makes no market";
}

} // namespace
} // namespace sv::server
