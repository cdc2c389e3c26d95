/*
 * Checks how a store is saved to and loaded from stockvane.dat, with the version before it kept as
 * stockvane.bak. savePricesFile and getPricesFile work on a folder, loadPricesFile on one path,
 * and serialisePrices and parsePrices on bytes alone. Most tests save or damage a file in a
 * temporary folder of their own and then compare bytes, stores or error texts. What cannot be
 * stored must be refused before either file changes.
 */
#include "store/prices_file.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace sv {
namespace {

using testing::makeStore;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Compares the whole content, including the delisted count, so that a round trip cannot lose a
// part unnoticed.
bool sameStore(const PriceStore& a, const PriceStore& b) {
    return a.shareNames == b.shareNames && a.priceRows == b.priceRows &&
           a.marketDates == b.marketDates && a.delistedCount == b.delistedCount;
}

TEST(PricesFile, EmptyStoreIsHeaderAndDatesOnly) {
    TempFolder folder;
    PriceStore empty = makeStore({});
    ASSERT_TRUE(savePricesFile(folder.path(), empty));
    // The header takes 4 bytes and the 750 dates 2 bytes each: 4 + 1500 = 1504. Names and rows add
    // nothing without shares.
    EXPECT_EQ(readBytes(folder / "stockvane.dat").size(), 1504u);

    const Result<PriceStore> loaded = getPricesFile(folder.path(), true);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->shareCount(), 0);
    EXPECT_TRUE(sameStore(*loaded, empty));
    // From bytes too (the server's stored state), with nothing to copy into the rows.
    const std::optional<PriceStore> parsed = parsePrices(serialisePrices(empty));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(sameStore(*parsed, empty));
}

TEST(PricesFile, LayoutOfTwoSharesFirstDelisted) {
    PriceStore store = makeStore({"DELIST", "LIVE"}, 1);
    // The sum is 0xC102, whose two bytes differ, so the checks below can tell the byte order.
    store.priceRows[0][0] = 0xC000 + 0x0102;
    store.priceRows[1][DayCount - 1] = 0x0304;
    const std::vector<unsigned char> bytes = serialisePrices(store);

    // 4 bytes of header, 2 * 9 of names, 1500 of dates and 2 * 1500 of prices make 4522.
    ASSERT_EQ(bytes.size(), 4522u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 0);
    // The names follow the header, nine bytes for each share, so the dates start at 4 + 18 = 22
    // and the rows at 1522.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 22), "DELIST   LIVE     ");
    EXPECT_EQ(bytes[22], store.marketDates[0] & 0xFF);
    EXPECT_EQ(bytes[23], store.marketDates[0] >> 8);
    EXPECT_EQ(bytes[1522], 0x02); // row 0, day 0, little-endian
    EXPECT_EQ(bytes[1523], 0xC1);
    EXPECT_EQ(bytes[4520], 0x04); // row 1, last day
    EXPECT_EQ(bytes[4521], 0x03);

    const auto parsed = parsePrices(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(sameStore(*parsed, store));
}

TEST(PricesFile, MarketOfSeveralMegabytesRoundTrips) {
    // Past 2 MiB of rows the store's memory changes kind, both while it grows and on load.
    std::vector<std::string> names;
    // 3000 rows of 1500 bytes are 4500000 bytes, well above 2 MiB.
    for (int i = 0; i < 3000; ++i)
        names.push_back("S" + std::to_string(i));
    PriceStore store = makeStore(names, 40);
    // The values vary with both share and day, so a misplaced row or day would show; the cast
    // keeps the low 16 bits of each product sum.
    for (int i = 0; i < store.shareCount(); ++i)
        for (int d = 0; d < DayCount; ++d)
            store.priceRows[i][d] = static_cast<PackedPrice>(i * 7919 + d * 131);
    TempFolder folder;
    ASSERT_TRUE(savePricesFile(folder.path(), store));

    const Result<PriceStore> loaded = getPricesFile(folder.path(), true);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_TRUE(sameStore(*loaded, store));
    // Copying has to duplicate rows of this size as well, which loading alone does not exercise.
    const PriceStore copy = *loaded;
    EXPECT_TRUE(sameStore(copy, store));
}

TEST(PricesFile, SaveKeepsPreviousVersionAsBackup) {
    TempFolder folder;
    ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"FIRST"})));
    // These bytes are kept before the second save replaces the file, to prove that the backup is
    // an exact copy of it.
    const auto firstBytes = readBytes(folder / "stockvane.dat");
    ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"SECOND", "THIRD"})));

    EXPECT_EQ(readBytes(folder / "stockvane.bak"), firstBytes);
    EXPECT_EQ(readBytes(folder / "stockvane.dat").size(), pricesFileSize(2));
    // The temporary name must be gone once a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(folder / "stockvane.dat.tmp"));
}

TEST(PricesFile, LoadsEitherSavedVersion) {
    TempFolder folder;
    ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"OLDER"})));
    ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"NEWER"})));

    // The flag picks the version: false reads the backup and true the current file.
    const Result<PriceStore> older = getPricesFile(folder.path(), false);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->shareName(0), "OLDER    ");
    const Result<PriceStore> newer = getPricesFile(folder.path(), true);
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->shareName(0), "NEWER    ");
}

// Returns a store of `count` shares without touching the rows' memory.
PriceStore storeOfSize(int count) {
    PriceStore store;
    store.priceRows.resize(static_cast<std::size_t>(count));
    // The names must match the row count at NameWidth bytes each, or the store would be refused
    // for its names and not for its size.
    store.shareNames.assign(static_cast<std::size_t>(count) * NameWidth, 'A');
    return store;
}

// The file holds the share count in two bytes, so 65535 is the most it can tell; 80054 would wrap
// to 14518.
TEST(PricesFile, StoreBeyondTheFileLimitsIsRefusedAndNothingWritten) {
    EXPECT_TRUE(pricesFileFits(storeOfSize(MaxShareCount)));
    const struct {
        const char* label;
        PriceStore store;
        const char* fault;
    } cases[] = {
        {"one share too many", storeOfSize(MaxShareCount + 1), "65536 shares, more than the 65535"},
        {"80054 shares", storeOfSize(80054), "80054 shares"},
        {"more delisted than shares", makeStore({"A"}, 2), "2 delisted shares among 1"},
        {"names of another count",
         [] {
             PriceStore store = makeStore({"A", "B"});
             // Two shares need 18 bytes of names; this leaves 9.
             store.shareNames.resize(NameWidth);
             return store;
         }(),
         "9 bytes of names for 2 shares"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Saving twice puts both a current file and a backup in place, so that a refused save has
        // two files it could disturb.
        ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"OLDER"})));
        ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"OLD"})));
        const auto current = readBytes(folder / "stockvane.dat");
        const auto backup = readBytes(folder / "stockvane.bak");
        const Result<void> saved = savePricesFile(folder.path(), c.store);
        EXPECT_FALSE(saved) << c.label << ": saved";
        EXPECT_NE(saved.error().find(c.fault), std::string::npos)
            << c.label << ": " << saved.error();
        // The check made beforehand and the save must give the same message.
        EXPECT_EQ(pricesFileFits(c.store).error(), saved.error()) << c.label;
        // serialisePrices has no Result to carry an error, so it throws for a store that does not
        // fit.
        EXPECT_THROW(serialisePrices(c.store), std::invalid_argument) << c.label;
        EXPECT_EQ(readBytes(folder / "stockvane.dat"), current) << c.label;
        EXPECT_EQ(readBytes(folder / "stockvane.bak"), backup) << c.label;
        // Two entries are the current file and the backup, so no temporary file was left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
            << c.label;
    }
}

TEST(PricesFile, SaveIntoMissingFolderReportsTheError) {
    TempFolder folder;
    const Result<void> saved = savePricesFile(folder / "missing", makeStore({"X"}));
    ASSERT_FALSE(saved) << "no error";
    // The message has to name the file that could not be written, even though the folder is what
    // is missing.
    EXPECT_NE(saved.error().find("stockvane.dat"), std::string::npos) << saved.error();
}

// A plain function pointer is enough here, because the lambdas in the table capture nothing.
struct DamageCase {
    const char* label;
    void (*damage)(std::vector<unsigned char>&);
};

// Length and counts must agree exactly, so one byte too few or too many is refused. With its count
// changed to 1 the file would need 4 + 9 + 1500 + 1500 = 3013 bytes, but it has 4522.
TEST(PricesFile, DamagedFileIsRefused) {
    const DamageCase cases[] = {
        {"truncated", [](std::vector<unsigned char>& b) { b.pop_back(); }},
        {"over-long", [](std::vector<unsigned char>& b) { b.push_back(0); }},
        {"header only", [](std::vector<unsigned char>& b) { b.resize(3); }},
        {"empty", [](std::vector<unsigned char>& b) { b.clear(); }},
        {"more delisted than shares", [](std::vector<unsigned char>& b) { b[2] = 3; }},
        {"count disagrees with length", [](std::vector<unsigned char>& b) { b[0] = 1; }},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Built anew for each case, so that one damage does not carry over into the next.
        auto bytes = serialisePrices(makeStore({"AAA", "BBB"}));
        c.damage(bytes);
        writeBytes(folder / "stockvane.dat", bytes);

        EXPECT_FALSE(getPricesFile(folder.path(), true)) << c.label;
    }
}

// Every refusal names its reason, and nothing is read from what is not a plain file: a FIFO
// in the file's place would otherwise keep the reader waiting for ever.
TEST(PricesFile, RefusalNamesTheReason) {
    // Turns a change to the bytes into a step that writes the damaged file. The inner lambda
    // captures the function pointer by value because it is called after this one has returned.
    const auto damage = [](void (*change)(std::vector<unsigned char>&)) {
        return [change](const std::filesystem::path& path) {
            auto bytes = serialisePrices(makeStore({"AAA", "BBB"}));
            change(bytes);
            writeBytes(path, bytes);
        };
    };
    const struct {
        const char* label;
        // A std::function is needed, since the steps built by damage capture a value and a plain
        // function pointer could not hold them.
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    } cases[] = {
        {"missing", [](const std::filesystem::path&) {}, "it does not exist"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "it is a folder"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is not a plain file (a pipe or a device)"},
        {"truncated", damage([](std::vector<unsigned char>& b) { b.pop_back(); }),
         "it is damaged: 4521 bytes long where the 2 shares it counts need 4522"},
        {"header cut short", damage([](std::vector<unsigned char>& b) { b.resize(3); }),
         "it is damaged: 3 bytes long, shorter than the 4-byte header"},
        {"more delisted than shares", damage([](std::vector<unsigned char>& b) { b[2] = 3; }),
         "it is damaged: it counts 3 delisted shares among 2"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder / "stockvane.dat";
        c.make(path);
        // Loading by path and loading by folder must give the same reason, so both are asked about
        // the same file.
        EXPECT_EQ(loadPricesFile(path).error(), c.reason) << c.label;
        const Result<PriceStore> read = getPricesFile(folder.path(), true);
        EXPECT_FALSE(read) << c.label;
        EXPECT_EQ(read.error(), c.reason) << c.label;
    }
    TempFolder folder;
    ASSERT_TRUE(savePricesFile(folder.path(), makeStore({"AAA"})));
    const Result<PriceStore> read = loadPricesFile(folder / "stockvane.dat");
    EXPECT_TRUE(read);
    // A successful result carries an empty error text, which tests may therefore read without
    // checking first.
    EXPECT_EQ(read.error(), "");
}

// Neither version exists in a new folder, and both choices report it in the same words.
TEST(PricesFile, MissingFileIsRefused) {
    TempFolder folder;
    EXPECT_EQ(getPricesFile(folder.path(), true).error(), "it does not exist");
    EXPECT_EQ(getPricesFile(folder.path(), false).error(), "it does not exist");
}

} // namespace
} // namespace sv
