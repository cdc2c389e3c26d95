/*
 * Builds portfolio files byte by byte and holds them against the reader and the writer. Reading
 * accepts three layouts, chosen by the first four bytes, and gives a complete grid even for
 * damaged input; writing produces the current layout alone, a five-byte header and 17 bytes a
 * holding. The reader needs the price store, because it drops records whose share name is not in
 * it. A save keeps the previous .dat as .bak, and getPortfolioFile loads one or the other by its
 * flag.
 */
#include "portfolio/portfolio_file.h"
#include "portfolio/portfolio_names.h"

#include "support/store_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sv {
namespace {

using testing::makeStore;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Bytes = std::vector<unsigned char>;
using F = PortfolioField;

// Fixture files are written by hand from the layout tables, little-endian throughout.

void put(Bytes& out, std::uint32_t value, int width) {
    // The lowest byte goes first: 0x800C with a width of 2 gives 0C 80.
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putName(Bytes& out, const std::string& name) {
    // Fills the name with blanks and cuts it to the nine bytes of a slot, so "ABC" gets six blanks
    // and a longer name loses its end.
    const std::string slot = (name + "         ").substr(0, 9);
    out.insert(out.end(), slot.begin(), slot.end());
}

// Current header of the identity map: entry f in bits 4f..4f+3, entries 8 and 9 in byte 4.
const Bytes identityHeader = {0x10, 0x32, 0x54, 0x76, 0x98};

// Nine bytes of name, two of price, two of date and four of number held make the 17 bytes of a
// record.
Bytes currentRecord(const std::string& name, unsigned price, unsigned date, std::int32_t held) {
    Bytes out;
    putName(out, name);
    // The low 14 bits are whole pence and the top two count quarters: 0x800C is 12 and two
    // quarters, 0xC000 three quarters alone. Zero stands for no price.
    put(out, price, 2);
    put(out, date, 2);
    // A negative number is stored in two's complement: -5 gives FB FF FF FF.
    put(out, static_cast<std::uint32_t>(held), 4);
    return out;
}

// Short header: entry f of fields 0..6 in bits 3f..3f+2.
Bytes shortHeader(const std::vector<unsigned>& entries) {
    // Seven entries of three bits fill bits 0 to 20, so the word can be at most 0x1FFFFF. The
    // choice of layout by the first word rests on this limit.
    std::uint32_t word = 0;
    for (unsigned f = 0; f < entries.size(); ++f)
        word |= entries[f] << (3 * f);
    Bytes out;
    put(out, word, 4);
    return out;
}

// The current record without its last four bytes, 13 in all; there is no number held.
Bytes shortRecord(const std::string& name, unsigned price, unsigned date) {
    Bytes out;
    putName(out, name);
    put(out, price, 2);
    put(out, date, 2);
    return out;
}

Bytes headerlessRecord(const std::string& name, unsigned price) {
    // Each record starts with the length of its name slot, the byte 9, by which the reader knows
    // this layout. With nine bytes of name and two of price it takes 12 bytes.
    Bytes out{9};
    putName(out, name);
    put(out, price, 2);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Shared by the tests and constant. GONE and ABCD are not in it, so records with these names are
// dropped on reading.
const PriceStore store = makeStore({"ABC", "VODAFONE", "XYZ"});
// Day in the low five bits, month in the next four and years since 1950 in the top seven: 29 + 64
// + 27648. Seven bits end at 127, so 2077 is the last year that fits, and a zero word means no
// date.
constexpr unsigned LeapDay2004 = 27741; // 29 + 2 * 32 + 54 * 512

// The four cells that a current record stores. The name is read from column 0, where a valid
// column map has to keep it.
std::vector<std::string> storedCells(const PortfolioGrid& grid, int row) {
    return {grid.cell(0, row), grid.field(row, F::PricePaid), grid.field(row, F::DateOfPurchase),
            grid.field(row, F::NoHeld)};
}

// The invariants every load keeps, damaged or not.
void expectWholeGrid(const PortfolioGrid& grid) {
    // The two extra rows are the titles above the holdings and the empty row below them.
    EXPECT_EQ(grid.rowCount(), grid.holdingCount() + 2);
    EXPECT_TRUE(isValidColumnMap(grid.portfolioColumn()));
    for (const std::string& cell : grid.row(grid.lastRow()))
        EXPECT_EQ(cell, "");
}

TEST(PortfolioFile, EmptyPortfolioIsTheFiveByteHeaderAndLoadsAsTwoRows) {
    TempFolder folder;
    ASSERT_TRUE(savePortfolio(folder.path(), "Empty", PortfolioGrid{}));
    EXPECT_EQ(readBytes(folder / "Empty.dat"), identityHeader);

    const PortfolioLoad load = getPortfolioFile(folder.path(), "Empty", true, store);
    EXPECT_TRUE(load.ok());
    EXPECT_EQ(load.layout, PortfolioLayout::Current);
    EXPECT_EQ(load.grid.rowCount(), 2);
    EXPECT_FALSE(portfolioModifiedAfterLoad(load, true, true));
}

TEST(PortfolioFile, CurrentLayoutFillsTheStoredCellsAndWritesTheSameBytesBack) {
    // The three records cover the edges of the stored values: a negative number, a price and date
    // that are not set, a fraction without whole pence, the first day of 1950 and the largest
    // 32-bit number.
    const Bytes file = join({identityHeader, currentRecord("ABC", 0x800C, LeapDay2004, -5),
                             currentRecord("VODAFONE", 0, 0, 1000),
                             currentRecord("XYZ", 0xC000, 1 + 32, 2147483647)});
    const PortfolioLoad load = parsePortfolio(file, store);
    ASSERT_TRUE(load.ok());
    ASSERT_EQ(load.grid.holdingCount(), 3);
    using Cells = std::vector<std::string>;
    EXPECT_EQ(storedCells(load.grid, 1), (Cells{"ABC      ", "12\xBD", "29/2/2004", "-5"}));
    EXPECT_EQ(storedCells(load.grid, 2), (Cells{"VODAFONE ", "-", "-", "1000"}));
    EXPECT_EQ(storedCells(load.grid, 3), (Cells{"XYZ      ", "\xBE", "1/1/1950", "2147483647"}));
    // Price Now has no place in the file, and parsing leaves it blank even though the share is in
    // the store.
    EXPECT_EQ(load.grid.field(1, F::PriceNow), "");
    expectWholeGrid(load.grid);

    const Result<Bytes> saved = serialisePortfolio(load.grid);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, file);
}

TEST(PortfolioFile, ReorderedColumnsComeBackInTheSameOrder) {
    // No. Held (field 7) in column 2, field 2 in column 9, fields 8 and 9 one column left.
    const PortfolioColumnMap map{0, 1, 9, 3, 4, 5, 6, 2, 7, 8};
    // Each byte holds two entries, the lower four bits first: 0x39 puts field 2 in column 9 and
    // field 3 in column 3, and 0x26 puts field 6 in column 6 and field 7 in column 2.
    const Bytes file = join({{0x10, 0x39, 0x54, 0x26, 0x87}, currentRecord("ABC", 7, 0, 42)});
    const PortfolioLoad load = parsePortfolio(file, store);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.grid.portfolioColumn(), map);
    EXPECT_EQ(load.grid.cell(2, 1), "42");
    EXPECT_EQ(load.grid.cell(2, 0), "No. Held");

    TempFolder folder;
    ASSERT_TRUE(savePortfolio(folder.path(), "Moved", load.grid));
    EXPECT_EQ(readBytes(folder / "Moved.dat"), file);
    EXPECT_EQ(getPortfolioFile(folder.path(), "Moved", true, store).grid.portfolioColumn(), map);
}

TEST(PortfolioFile, NamesNoLongerInTheStoreAreSkippedAndReadingGoesOn) {
    const Bytes file =
        join({identityHeader, currentRecord("GONE", 5, 0, 1), currentRecord("XYZ", 6, 0, 2),
              currentRecord("ABCD", 7, 0, 3), currentRecord("ABC", 8, 0, 4)});
    const PortfolioLoad load = parsePortfolio(file, store);
    // A share that has left the store is no damage. ABCD must not be taken for ABC either, so the
    // whole name has to match.
    EXPECT_TRUE(load.ok());
    ASSERT_EQ(load.grid.holdingCount(), 2);
    EXPECT_EQ(load.grid.field(1, F::NoHeld), "2");
    EXPECT_EQ(load.grid.field(2, F::NoHeld), "4");
}

TEST(PortfolioFile, ShortHeaderLayoutHasItsOwnMapAndNoNumberHeld) {
    // Price Paid and Date of Purchase swapped; fields 7..9 stay in columns 7..9.
    const Bytes file = join(
        {shortHeader({0, 1, 2, 3, 4, 6, 5}), shortRecord("VODAFONE", 0x4000 + 120, LeapDay2004)});
    const PortfolioLoad load = parsePortfolio(file, store);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.layout, PortfolioLayout::ShortHeader);
    EXPECT_EQ(load.grid.portfolioColumn(), (PortfolioColumnMap{0, 1, 2, 3, 4, 6, 5, 7, 8, 9}));
    ASSERT_EQ(load.grid.holdingCount(), 1);
    // Price Paid, field 5, sits in column 6 under this map. 0x4000 is one quarter, so the cell
    // reads 120 and a quarter.
    EXPECT_EQ(load.grid.cell(6, 1), "120\xBC");
    EXPECT_EQ(load.grid.cell(5, 1), "29/2/2004");
    // This layout stores no number held, so the cell gets "0" and not a blank, which a later save
    // would refuse.
    EXPECT_EQ(load.grid.field(1, F::NoHeld), "0");

    // Saving rewrites it in the current layout with the same map.
    EXPECT_EQ(serialisePortfolio(load.grid).value(),
              join({{0x10, 0x32, 0x64, 0x75, 0x98},
                    currentRecord("VODAFONE", 0x4000 + 120, LeapDay2004, 0)}));
}

TEST(PortfolioFile, HeaderlessLayoutHasNoDateNorNumberHeld) {
    const Bytes file = join(
        {headerlessRecord("ABC", 12), headerlessRecord("GONE", 1), headerlessRecord("XYZ", 0)});
    const PortfolioLoad load = parsePortfolio(file, store);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.layout, PortfolioLayout::Headerless);
    EXPECT_EQ(load.grid.portfolioColumn(), identityColumnMap());
    ASSERT_EQ(load.grid.holdingCount(), 2);
    using Cells = std::vector<std::string>;
    EXPECT_EQ(storedCells(load.grid, 1), (Cells{"ABC      ", "12", "-", "0"}));
    EXPECT_EQ(storedCells(load.grid, 2), (Cells{"XYZ      ", "-", "-", "0"}));

    // Saving writes what the grid holds, in the current layout: the record of GONE was dropped on
    // reading and is not in the new file.
    EXPECT_EQ(
        serialisePortfolio(load.grid).value(),
        join({identityHeader, currentRecord("ABC", 12, 0, 0), currentRecord("XYZ", 0, 0, 0)}));
}

// A word up to 0x1FFFFF is a short header; above that, a low byte of 9 means no header, and
// anything else is the current layout. A valid current header can't have 9 there, since its lowest
// four bits are the column of the name, which is 0.
TEST(PortfolioFile, FirstWordChoosesTheLayout) {
    struct Case {
        const char* label;
        // Written lowest byte first, so 0x43424109 becomes the byte 9 followed by the letters ABC.
        std::uint32_t word;
        PortfolioLayout layout;
    };
    const Case cases[] = {
        {"largest short header", 0x1FFFFF, PortfolioLayout::ShortHeader},
        {"zero word", 0, PortfolioLayout::ShortHeader},
        {"low byte 9 above the short limit", 0x200009, PortfolioLayout::Headerless},
        {"length byte and three letters", 0x43424109, PortfolioLayout::Headerless},
        {"just above the short limit", 0x200000, PortfolioLayout::Current},
        {"identity current header", 0x76543210, PortfolioLayout::Current},
    };
    for (const Case& c : cases) {
        Bytes file;
        put(file, c.word, 4);
        // Completes the five bytes of a current header; the other layouts just see a cut record,
        // which does not change the choice.
        file.push_back(0x98);
        EXPECT_EQ(parsePortfolio(file, store).layout, c.layout) << c.label;
    }
}

TEST(PortfolioFile, DamagedFilesKeepWhatIsWholeAndAValidGrid) {
    const Bytes abc = currentRecord("ABC", 5, 0, 1);
    // Ten of the 17 bytes: the name is complete, but the price breaks off after its first byte, so
    // the record can't be used.
    const Bytes cut(abc.begin(), abc.begin() + 10);
    struct Case {
        const char* label;
        Bytes file;
        int holdings;
    };
    // In the header cases, 0x88 puts fields 8 and 9 both in column 8, and 0x01 puts the name in
    // column 1. A bad map costs the column order alone: the record behind it still loads, and the
    // grid gets a valid map.
    const Case cases[] = {
        {"empty file", {}, 0},
        {"three bytes", {0x10, 0x32, 0x54}, 0},
        {"current header cut after its word", {0x10, 0x32, 0x54, 0x76}, 0},
        {"last record cut short", join({identityHeader, abc, cut}), 1},
        {"cut short header record", join({shortHeader({0, 1, 2, 3, 4, 5, 6}), {'A', 'B'}}), 0},
        {"cut headerless record", join({headerlessRecord("ABC", 5), {9, 'X'}}), 1},
        {"two fields in one column", join({{0x10, 0x32, 0x54, 0x76, 0x88}, abc}), 1},
        {"name not in column 0", join({{0x01, 0x32, 0x54, 0x76, 0x98}, abc}), 1},
        {"short header of all sevens",
         join({shortHeader({7, 7, 7, 7, 7, 7, 7}), shortRecord("ABC", 5, 0)}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PortfolioLoad load = parsePortfolio(c.file, store);
        EXPECT_TRUE(load.found);
        EXPECT_TRUE(load.damaged);
        EXPECT_FALSE(load.ok());
        // A damaged load does not count as modified, whereas a sound backup does in the test of
        // the undo flags below.
        EXPECT_FALSE(portfolioModifiedAfterLoad(load, false, true));
        EXPECT_EQ(load.grid.holdingCount(), c.holdings);
        expectWholeGrid(load.grid);
        if (c.holdings > 0) {
            // Even where the header placed the name elsewhere, it is back in column 0.
            EXPECT_EQ(load.grid.cell(0, 1), "ABC      ");
        }
    }
}

// Each of these words can be stored but names no day of the calendar. The holding is kept and just
// its date is dropped, so the user loses no more than the part that can't be read.
TEST(PortfolioFile, ImpossibleStoredDatesShowAsNoDateCountAsDamageAndSaveAgain) {
    constexpr unsigned DayZero = 0 + 3 * 32 + 54 * 512;  // 0/3/2004
    constexpr unsigned Month13 = 5 + 13 * 32 + 54 * 512; // 5/13/2004
    constexpr unsigned Feb30 = 30 + 2 * 32 + 54 * 512;   // 30/2/2004
    const Bytes file =
        join({identityHeader, currentRecord("ABC", 5, DayZero, 1),
              currentRecord("XYZ", 6, LeapDay2004, 2), currentRecord("ABC", 7, Month13, 3),
              currentRecord("XYZ", 8, Feb30, 4)});
    const PortfolioLoad load = parsePortfolio(file, store);
    EXPECT_TRUE(load.damaged);
    // Counts the three bad dates apart from the damage flag; the leap day in the second record is
    // valid and not among them.
    EXPECT_EQ(load.impossibleDates, 3);
    ASSERT_EQ(load.grid.holdingCount(), 4);
    EXPECT_EQ(storedCells(load.grid, 1), (std::vector<std::string>{"ABC      ", "5", "-", "1"}));
    EXPECT_EQ(load.grid.field(2, F::DateOfPurchase), "29/2/2004");
    EXPECT_EQ(load.grid.field(3, F::DateOfPurchase), "-");
    EXPECT_EQ(load.grid.field(4, F::DateOfPurchase), "-");
    // The bad dates now read "-" and are written as no date. Left in the grid as they were, they
    // would make the writer refuse the whole portfolio.
    const Result<Bytes> saved = serialisePortfolio(load.grid);
    ASSERT_TRUE(saved) << "the rest of the file can be saved: " << saved.error();
    // Four holdings take 5 + 4 * 17 = 73 bytes, so no record is lost.
    EXPECT_EQ(saved->size(), portfolioFileSize(4));
}

TEST(PortfolioFile, AnExtensionInCapitalsIsTheSamePortfolioForEveryStep) {
    TempFolder folder;
    writeBytes(folder / "GROWTH.DAT", join({identityHeader, currentRecord("ABC", 5, 0, 1)}));
    EXPECT_EQ(portfolioNames(folder.path()), std::vector<std::string>{"GROWTH"});
    PortfolioLoad load = getPortfolioFile(folder.path(), "GROWTH", true, store);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.grid.holdingCount(), 1);

    load.grid.appendHolding();
    load.grid.setField(2, F::NameOfShare, "XYZ      ");
    // A blank date or number held is refused on saving, so a new holding needs both; "-" is the
    // accepted form of no date.
    load.grid.setField(2, F::DateOfPurchase, "-");
    load.grid.setField(2, F::NoHeld, "3");
    ASSERT_TRUE(savePortfolio(folder.path(), "GROWTH", load.grid));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"GROWTH.BAK", "GROWTH.DAT"})) << "no second file";
    EXPECT_EQ(getPortfolioFile(folder.path(), "GROWTH", true, store).grid.holdingCount(), 2);
    // The backup, found under its capital extension too, holds the version from before the save,
    // with one holding.
    EXPECT_EQ(getPortfolioFile(folder.path(), "GROWTH", false, store).grid.holdingCount(), 1);
    EXPECT_EQ(portfolioPath(folder.path(), "GROWTH", true), folder / "GROWTH.DAT");
}

TEST(PortfolioFile, TheListIsSortedByNameWithoutRegardToCase) {
    TempFolder folder;
    // Alpha.DAT and Alpha.dat, two files where the file system tells case apart, give one entry in
    // the list, and notes.txt gives none. A plain byte order would put Zeta before beta.
    for (const char* file :
         {"income.dat", "Zeta.dat", "Alpha.DAT", "beta.dat", "Alpha.dat", "notes.txt"})
        writeBytes(folder / file, identityHeader);
    EXPECT_EQ(portfolioNames(folder.path()),
              (std::vector<std::string>{"Alpha", "beta", "income", "Zeta"}));
}

TEST(PortfolioFile, SaveKeepsThePreviousVersionAsBackupAndUndoFlagsFollow) {
    TempFolder folder;
    PortfolioGrid grid;
    // Saves the empty portfolio first, so that the second save has a version to turn into the
    // backup.
    ASSERT_TRUE(savePortfolio(folder.path(), "Growth", grid));
    const int row = grid.appendHolding();
    grid.setField(row, F::NameOfShare, "ABC      ");
    grid.setField(row, F::PricePaid, "10\xBD");
    grid.setField(row, F::DateOfPurchase, "-");
    // The plus sign is accepted but not stored: the record checked below holds 300.
    grid.setField(row, F::NoHeld, "+300");
    ASSERT_TRUE(savePortfolio(folder.path(), "Growth", grid));

    EXPECT_EQ(readBytes(folder / "Growth.bak"), identityHeader);
    EXPECT_EQ(readBytes(folder / "Growth.dat"),
              join({identityHeader, currentRecord("ABC", 0x800A, 0, 300)}));

    const PortfolioLoad backup = getPortfolioFile(folder.path(), "Growth", false, store);
    EXPECT_TRUE(backup.ok());
    EXPECT_EQ(backup.grid.holdingCount(), 0);
    // Loading the backup counts as a change, because the grid then differs from the .dat on disk.
    EXPECT_TRUE(portfolioModifiedAfterLoad(backup, false, false));

    const PortfolioLoad missing = getPortfolioFile(folder.path(), "None", true, store);
    // A missing file still comes with a usable grid of two rows, so found is what tells it from an
    // empty portfolio.
    EXPECT_FALSE(missing.found);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.grid.rowCount(), 2);
    EXPECT_TRUE(portfolioModifiedAfterLoad(missing, true, true));
    EXPECT_FALSE(portfolioModifiedAfterLoad(missing, true, false));
}

struct SavedPair {
    Bytes dat, bak;
};

// A folder whose portfolio "P" has a .dat of one holding and a .bak of none.
SavedPair savedTwice(const TempFolder& folder) {
    writeBytes(folder / "P.bak", identityHeader);
    writeBytes(folder / "P.dat", join({identityHeader, currentRecord("ABC", 5, 0, 1)}));
    // Read back from disk, so that a test can compare the files after a refused or failed save
    // with what was really there.
    return {readBytes(folder / "P.dat"), readBytes(folder / "P.bak")};
}

TEST(PortfolioFile, RefusedCellsNameTheRowAndTouchNoFile) {
    struct Case {
        F field;
        const char* text;
    };
    // The dates are a day that does not exist, a year past 2077 and a blank. The numbers are a
    // fraction, a blank and one more than a signed 32-bit number can hold.
    const Case cases[] = {
        {F::DateOfPurchase, "31/2/2004"},
        {F::DateOfPurchase, "1/1/2078"},
        {F::DateOfPurchase, ""},
        {F::NoHeld, "12.5"},
        {F::NoHeld, ""},
        {F::NoHeld, "2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder folder;
        const SavedPair before = savedTwice(folder);
        PortfolioGrid grid;
        for (int row = 1; row <= 2; ++row) {
            grid.appendHolding();
            grid.setField(row, F::NameOfShare, "XYZ      ");
            grid.setField(row, F::DateOfPurchase, "1/1/2000");
            grid.setField(row, F::NoHeld, "1");
        }
        // The bad cell goes into the second row while the first stays sound, so the message has to
        // name the right row and not just the first.
        grid.setField(2, c.field, c.text);

        const Result<Bytes> bytes = serialisePortfolio(grid);
        ASSERT_FALSE(bytes);
        // rfind with position 0 gives 0 only when the message starts with this text; what follows
        // it is left open.
        EXPECT_EQ(bytes.error().rfind(
                      "Row 2 (XYZ): \"" + std::string(c.text) + "\" is not " +
                          (c.field == F::NoHeld ? "a whole number held" : "a date of purchase"),
                      0),
                  0u)
            << bytes.error();
        const Result<void> saved = savePortfolio(folder.path(), "P", grid);
        EXPECT_EQ(saved.error(), bytes.error());
        EXPECT_EQ(readBytes(folder / "P.dat"), before.dat);
        EXPECT_EQ(readBytes(folder / "P.bak"), before.bak);
        // Counts the entries: with the .dat and the .bak alone there, the refused save has left no
        // temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

TEST(PortfolioFile, FailedWriteLeavesBothFilesAsTheyWere) {
    TempFolder folder;
    const SavedPair before = savedTwice(folder);
    // Nothing can be written into a folder that has turned into a file, whoever runs this.
    const std::filesystem::path moved = folder.path().string() + ".away";
    // Moves the real folder aside and puts a plain file under its name, so any path below it
    // fails. A folder made read-only would not stop root.
    std::filesystem::rename(folder.path(), moved);
    writeBytes(folder.path(), {0});
    EXPECT_FALSE(savePortfolio(folder.path(), "P", PortfolioGrid{}));
    // The file has to go before the folder can return, since a folder can't be renamed onto a
    // plain file. TempFolder then finds its folder under the old name again.
    std::filesystem::remove(folder.path());
    std::filesystem::rename(moved, folder.path());
    EXPECT_EQ(readBytes(folder / "P.dat"), before.dat);
    EXPECT_EQ(readBytes(folder / "P.bak"), before.bak);
}

TEST(PortfolioFile, UnreadableEntryIsDamagedNotMissing) {
    TempFolder folder;
    // A folder under the portfolio's name is there but can't be read as a file, so the load
    // reports it as found and damaged.
    std::filesystem::create_directory(folder / "P.dat");
    const PortfolioLoad load = getPortfolioFile(folder.path(), "P", true, store);
    EXPECT_TRUE(load.found);
    EXPECT_TRUE(load.damaged);
    expectWholeGrid(load.grid);
    // A FIFO is refused unread: reading it would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((folder / "F.dat").c_str(), 0600), 0);
    const PortfolioLoad fifo = getPortfolioFile(folder.path(), "F", true, store);
    EXPECT_TRUE(fifo.found);
    EXPECT_TRUE(fifo.damaged);
    expectWholeGrid(fifo.grid);
}

// 587 holdings take 5 + 587 * 17 = 9984 bytes and 588 take 10001, and the largest listed size lies
// between them. The limit concerns the list alone: the larger file still saves and loads whole.
TEST(PortfolioFile, At587HoldingsTheFileIsStillListedAndAt588ItIsNot) {
    for (const int holdings : {587, 588}) {
        PortfolioGrid grid;
        for (int i = 0; i < holdings; ++i) {
            const int row = grid.appendHolding();
            grid.setField(row, F::NameOfShare, "ABC      ");
            // The date and the number held have to be filled in for the save to be accepted; the
            // price may stay blank.
            grid.setField(row, F::DateOfPurchase, "-");
            grid.setField(row, F::NoHeld, "0");
        }
        TempFolder folder;
        ASSERT_TRUE(savePortfolio(folder.path(), "Big", grid));
        const auto size = std::filesystem::file_size(folder / "Big.dat");
        EXPECT_EQ(size, holdings == 587 ? 9984u : 10001u);
        EXPECT_EQ(isListedPortfolioSize(size), holdings == 587);
        EXPECT_EQ(getPortfolioFile(folder.path(), "Big", true, store).grid.holdingCount(),
                  holdings);
    }
}

} // namespace
} // namespace sv
