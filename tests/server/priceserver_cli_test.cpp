/*
 * Runs the built stockvane-priceserver through the shell and judges it by its exit status and the
 * files it leaves. One test makes two markets from the same seed, compares their exports byte for
 * byte and reads one back to check its size and dates. The other goes through wrong arguments,
 * dates without a market day and a market that does not exist.
 */
#include "market/market_calendar.h"
#include "store/prices_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sv::server {
namespace {

using sv::testing::readBytes;
using sv::testing::TempFolder;

// std::system() returns a wait status, from which the exit code must be unpacked; -1 stands for a
// shell that did not exit normally.
int run(const std::string& arguments) {
    const std::string command =
        std::string(SV_BIN_DIR) + "/stockvane-priceserver " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PriceServerCli, DemoAndExportAreDeterministicAndWhole) {
    TempFolder folder;
    const std::string common = " --seed 7 --shares 300 --end-date 2026-12-14";
    ASSERT_EQ(run("demo --db " + (folder / "a.db").string() + common), 0);
    ASSERT_EQ(run("demo --db " + (folder / "b.db").string() + common), 0);
    ASSERT_EQ(run("export --db " + (folder / "a.db").string() + " --date 2026-12-14 --out " +
                  (folder / "a.dat").string()),
              0);
    ASSERT_EQ(run("export --db " + (folder / "b.db").string() + " --date 2026-12-14 --out " +
                  (folder / "b.dat").string()),
              0);

    const auto bytes = readBytes(folder / "a.dat");
    EXPECT_EQ(bytes, readBytes(folder / "b.dat"));
    const auto store = readPricesFile(folder / "a.dat");
    ASSERT_TRUE(store);
    EXPECT_EQ(bytes.size(), pricesFileSize(static_cast<std::size_t>(store->shareCount())));
    for (int d = 1; d < DayCount; ++d)
        ASSERT_LT(store->marketDates[d - 1], store->marketDates[d]);
    // Dates ascend, so the newest sits in the last slot and must be the demo's end date.
    EXPECT_EQ(store->marketDates[DayCount - 1], packMarketDate({2026, 12, 14}));

    // An export over a file replaces it whole, and a file of the backup's name is the user's.
    const std::vector<unsigned char> kept = {'k', 'e', 'p', 't'};
    // One backup name belongs to an export that exists and one to an export still to be made, so
    // both replacing and creating are covered.
    sv::testing::writeBytes(folder / "a.dat.bak", kept);
    sv::testing::writeBytes(folder / "new.dat.bak", kept);
    ASSERT_EQ(run("export --db " + (folder / "a.db").string() + " --date 2026-12-14 --out " +
                  (folder / "a.dat").string()),
              0);
    ASSERT_EQ(run("export --db " + (folder / "a.db").string() + " --date 2026-12-14 --out " +
                  (folder / "new.dat").string()),
              0);
    EXPECT_EQ(readBytes(folder / "a.dat"), bytes);
    EXPECT_EQ(readBytes(folder / "new.dat"), bytes);
    EXPECT_EQ(readBytes(folder / "a.dat.bak"), kept);
    EXPECT_EQ(readBytes(folder / "new.dat.bak"), kept);
}

TEST(PriceServerCli, RefusesBadUsageAndUnknownDates) {
    TempFolder folder;
    const std::string db = (folder / "m.db").string();
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("demo"), 2) << "--db missing";
    EXPECT_EQ(run("demo --db " + db + " --shares many"), 2);
    EXPECT_EQ(run("demo --db " + db + " --colour red"), 2);
    // This succeeds only if the refused commands above left no market at db, since demo does not
    // overwrite one.
    ASSERT_EQ(run("demo --db " + db + " --shares 50 --end-date 2026-12-14"), 0);
    EXPECT_EQ(run("demo --db " + db + " --shares 50"), 1) << "never overwrites a market";
    // 13 December 2026 is a Sunday: a real date without a market day, hence status 1. The 30th of
    // February below is no date at all, hence 2.
    EXPECT_EQ(run("export --db " + db + " --date 2026-12-13 --out " + (folder / "x").string()), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
    EXPECT_EQ(run("export --db " + db + " --date 2026-02-30 --out " + (folder / "x").string()), 2);
    EXPECT_EQ(run("export --db " + (folder / "none.db").string() + " --date 2026-12-14 --out x"),
              1);
}

} // namespace
} // namespace sv::server
