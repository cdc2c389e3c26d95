// The portfolio command run as a program over portfolio files of every layout, written byte
// by byte into a temporary folder next to a small prices file.
#include "cli_run.h"
#include "store/prices_file.h"
#include "support/analysis_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <sys/stat.h>

namespace sv {
namespace {

using testing::readBytes;
using testing::rowEndingWith;
using testing::TempFolder;
using testing::writeBytes;
using Bytes = std::vector<unsigned char>;

using Result = testing::CliResult;
using testing::readText;
using testing::runCli;

void putLittleEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putName(Bytes& out, std::string name) {
    name.resize(NameWidth, ' ');
    out.insert(out.end(), name.begin(), name.end());
}

struct Holding {
    const char* name;
    std::uint16_t pricePaid; // packed: whole pence, quarters in the top two bits
    std::uint16_t date;      // packed with the year base 1950
    std::int32_t held;
};

// ABC bought at 12.5p on 5 March 2004, XYZ at 120p with no date, and a share the store no
// longer holds, which loading leaves out.
const std::vector<Holding> holdings = {
    {"ABC", 12 | 2 << 14, 5 + 3 * 32 + (2004 - 1950) * 512, 1000},
    {"XYZ", 120, 0, 50},
    {"GONE", 10, 0, 7},
};

// Header: 4-bit column entries of fields 0..7 in a little-endian word, then fields 8 and 9.
Bytes currentFile(const std::array<int, 10>& map, const std::vector<Holding>& held = holdings) {
    Bytes bytes;
    std::uint32_t word = 0;
    for (unsigned f = 0; f < 8; ++f)
        word |= static_cast<std::uint32_t>(map[f]) << (4 * f);
    putLittleEndian(bytes, word, 4);
    bytes.push_back(static_cast<unsigned char>(map[8] | map[9] << 4));
    for (const Holding& h : held) {
        putName(bytes, h.name);
        putLittleEndian(bytes, h.pricePaid, 2);
        putLittleEndian(bytes, h.date, 2);
        putLittleEndian(bytes, static_cast<std::uint32_t>(h.held), 4);
    }
    return bytes;
}

// Header: 3-bit column entries of fields 0..6; records without the number held.
Bytes shortHeaderFile() {
    Bytes bytes;
    std::uint32_t word = 0;
    for (unsigned f = 0; f < 7; ++f)
        word |= f << (3 * f);
    putLittleEndian(bytes, word, 4);
    for (const Holding& h : holdings) {
        putName(bytes, h.name);
        putLittleEndian(bytes, h.pricePaid, 2);
        putLittleEndian(bytes, h.date, 2);
    }
    return bytes;
}

// No header; each record is a length byte, the name and the price paid.
Bytes headerlessFile() {
    Bytes bytes;
    for (const Holding& h : holdings) {
        bytes.push_back(static_cast<unsigned char>(NameWidth));
        putName(bytes, h.name);
        putLittleEndian(bytes, h.pricePaid, 2);
    }
    return bytes;
}

const std::array<int, 10> identity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// No. Held shown in column 2 and Total %Ch in its place, column 7.
const std::array<int, 10> heldThird = {0, 1, 7, 3, 4, 5, 6, 2, 8, 9};

const char* const titles = "Name of Share,Change on Day,Total %Ch,Av Pos,Price Now,Price Paid,"
                           "Date of Purchase,No. Held,Value Paid \u00A3,Value Now \u00A3\n";

class PortfolioCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // ABC rose from 12.5p to 13.75p on the last day, XYZ fell from 100p to 99p.
        EXPECT_TRUE(savePricesFile(folder.path(),
                                   testing::storeOf({{"ABC", rowEndingWith({12.5, 13.75}, 12.5)},
                                                     {"XYZ", rowEndingWith({100, 99}, 100)}})));
        writeBytes(folder / "current.dat", currentFile(identity));
        writeBytes(folder / "moved.dat", currentFile(heldThird));
        writeBytes(folder / "short.dat", shortHeaderFile());
        writeBytes(folder / "old.dat", headerlessFile());
        const Bytes current = currentFile(identity);
        writeBytes(folder / "empty.dat", Bytes(current.begin(), current.begin() + 5));
    }
    TempFolder folder;
};

TEST_F(PortfolioCli, PrintsTheExportLinesAndTheTotalOfEveryLayout) {
    const struct {
        const char* arguments;
        std::string output;
    } cases[] = {
        {"portfolio current.dat",
         std::string(titles) + "ABC      ,+10% (+1\u00BCp),+10,+,13.75,12.5,5/3/2004,1000,125,138\n"
                               "XYZ      ,-1% (-1p),-18,-,99,120,-,50,60,50\n"
                               "Total value: \u00A3188 (2% profit)\n"},
        {"portfolio moved.dat",
         "Name of Share,Change on Day,No. Held,Av Pos,Price Now,Price Paid,Date of Purchase,"
         "Total %Ch,Value Paid \u00A3,Value Now \u00A3\n"
         "ABC      ,+10% (+1\u00BCp),1000,+,13.75,12.5,5/3/2004,+10,125,138\n"
         "XYZ      ,-1% (-1p),50,-,99,120,-,-18,60,50\n"
         "Total value: \u00A3188 (2% profit)\n"},
        // The older layouts hold no number held, so the holdings are worth nothing.
        {"portfolio short.dat", std::string(titles) +
                                    "ABC      ,+10% (+1\u00BCp),+10,+,13.75,12.5,5/3/2004,0,0,0\n"
                                    "XYZ      ,-1% (-1p),-18,-,99,120,-,0,0,0\n"
                                    "Total value: \u00A30 (0% profit)\n"},
        {"portfolio old.dat", std::string(titles) +
                                  "ABC      ,+10% (+1\u00BCp),+10,+,13.75,12.5,-,0,0,0\n"
                                  "XYZ      ,-1% (-1p),-18,-,99,120,-,0,0,0\n"
                                  "Total value: \u00A30 (0% profit)\n"},
        // Averages that are not a shorter and a longer one have no position.
        {"portfolio --avg1 30 --avg2 30 --exp current.dat",
         std::string(titles) +
             "ABC      ,+10% (+1\u00BCp),+10,n/a,13.75,12.5,5/3/2004,1000,125,138\n"
             "XYZ      ,-1% (-1p),-18,n/a,99,120,-,50,60,50\n"
             "Total value: \u00A3188 (2% profit)\n"},
        {"portfolio empty.dat", std::string(titles) + "Total value: \u00A30 (0% profit)\n"},
    };
    for (const auto& c : cases) {
        const Result result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, c.output) << c.arguments;
        EXPECT_EQ(result.err, "") << c.arguments;
    }
}

TEST_F(PortfolioCli, ShowsAStoredDateThatIsNoCalendarDayAsNoDate) {
    const std::uint16_t year2004 = (2004 - 1950) * 512;
    writeBytes(folder / "odd.dat", currentFile(identity, {{"ABC", 12, 0 + 3 * 32 + year2004, 1},
                                                          {"ABC", 12, 5 + 13 * 32 + year2004, 1},
                                                          {"ABC", 12, 31 + 4 * 32 + year2004, 1},
                                                          {"ABC", 12, 5 + 0 * 32 + year2004, 1},
                                                          {"ABC", 12, 29 + 2 * 32 + year2004, 1}}));
    const Result result = runCli(folder, "portfolio odd.dat");
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> dates;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line); // the titles
    while (std::getline(lines, line) && line.rfind("ABC", 0) == 0) {
        std::istringstream fields(line);
        std::string field;
        for (int f = 0; f <= 6; ++f)
            std::getline(fields, field, ','); // Date of Purchase
        dates.push_back(field);
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"-", "-", "-", "-", "29/2/2004"})) << result.out;
}

TEST_F(PortfolioCli, TakesThePricesFileBeforeOrAfterTheCommand) {
    std::filesystem::create_directory(folder / "elsewhere");
    std::filesystem::rename(folder / CurrentPricesFile, folder / "elsewhere" / "prices.dat");
    for (const char* arguments : {"--file elsewhere/prices.dat portfolio current.dat",
                                  "portfolio current.dat --file elsewhere/prices.dat",
                                  "portfolio --file elsewhere/prices.dat current.dat"}) {
        const Result result = runCli(folder, arguments);
        EXPECT_EQ(result.status, 0) << arguments << ": " << result.err;
        EXPECT_EQ(result.out.rfind(titles, 0), 0u) << arguments;
    }
}

TEST_F(PortfolioCli, OutWritesTheExportFileInWindows1252WithCrLf) {
    const Result result = runCli(folder, "portfolio current.dat --out export.csv");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Total value: \u00A3188 (2% profit)\n");
    const std::string expected =
        "Name of Share,Change on Day,Total %Ch,Av Pos,Price Now,Price Paid,Date of Purchase,"
        "No. Held,Value Paid \xA3,Value Now \xA3\r\n"
        "ABC      ,+10% (+1\xBCp),+10,+,13.75,12.5,5/3/2004,1000,125,138\r\n"
        "XYZ      ,-1% (-1p),-18,-,99,120,-,50,60,50\r\n";
    EXPECT_EQ(readText(folder / "export.csv"), expected);
}

// An export over an earlier file is written whole beside it first: a full disk leaves the
// earlier file as it was, and a backup of that name is never touched.
TEST_F(PortfolioCli, OutReplacesAnEarlierFileWholeOrNotAtAll) {
    const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    const Bytes backup = {'b', 'a', 'k'};
    writeBytes(folder / "export.csv", earlier);
    writeBytes(folder / "export.csv.bak", backup);
    writeBytes(folder / "export.bak", backup);
    EXPECT_NE(testing::runCliWithoutRoomToWrite(folder, "portfolio current.dat --out export.csv"),
              0);
    EXPECT_EQ(readBytes(folder / "export.csv"), earlier);

    const Result result = runCli(folder, "portfolio current.dat --out export.csv");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readText(folder / "export.csv").rfind("Name of Share,", 0), 0u);
    EXPECT_EQ(readBytes(folder / "export.csv.bak"), backup);
    EXPECT_EQ(readBytes(folder / "export.bak"), backup);
}

// demo-portfolio makes a new file: a backup of the same name is left as it is.
TEST_F(PortfolioCli, DemoPortfolioLeavesAnEarlierBackupAlone) {
    const Bytes backup = currentFile(heldThird);
    writeBytes(folder / "demo.bak", backup);
    const Result result = runCli(folder, "demo-portfolio demo.dat");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "demo.dat"));
    EXPECT_EQ(readBytes(folder / "demo.bak"), backup);
}

// A FIFO named as a portfolio or prices file is refused at once; reading it would wait for a
// writer for ever.
TEST_F(PortfolioCli, RefusesAFifoWithoutWaitingForIt) {
    ASSERT_EQ(::mkfifo((folder / "pipe.dat").c_str(), 0600), 0);
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"portfolio pipe.dat",
         "stockvane-cli: cannot read the portfolio file pipe.dat: it is not a plain file (a pipe "
         "or a device)\n"},
        {"portfolio current.dat --file pipe.dat",
         "stockvane-cli: cannot read the prices file pipe.dat: it is not a plain file (a pipe or "
         "a device)\n"},
    };
    for (const auto& c : cases) {
        const Result result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_EQ(result.err, c.error) << c.arguments;
    }
}

TEST_F(PortfolioCli, AnExportFileThatCannotBeWrittenFailsWithStatus1) {
    const Result result = runCli(folder, "portfolio current.dat --out no/such/folder.csv");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("no/such/folder.csv"), std::string::npos) << result.err;
}

// Each case with the status it fails with: 2 for a mistake on the command line, 1 for a file
// that cannot be read or is damaged.
TEST_F(PortfolioCli, RefusesBadOptionsAndUnreadableOrDamagedFilesWithOneLine) {
    Bytes cut = currentFile(identity);
    cut.pop_back();
    writeBytes(folder / "cut.dat", cut);
    writeBytes(folder / "tiny.dat", {1, 2});
    writeBytes(folder / "badmap.dat", currentFile({0, 1, 1, 3, 4, 5, 6, 7, 8, 9}));
    writeBytes(folder / "short-prices.dat", Bytes(100, 0));
    std::filesystem::create_directory(folder / "folder.dat");
    const struct {
        const char* arguments;
        const char* mentions; // a word the error line must hold, or ""
        int status = 2;
    } cases[] = {
        {"portfolio", ""},
        {"portfolio current.dat old.dat", "old.dat"},
        {"portfolio current.dat --sort name", "--sort"},
        {"portfolio current.dat --sort 10", "--sort"},
        {"portfolio current.dat --descending", "--descending"},
        {"portfolio current.dat --avg1 0", "--avg1"},
        {"portfolio current.dat --avg2 500", "--avg2"},
        {"portfolio current.dat --avg1", "--avg1"},
        {"portfolio current.dat --exp yes", "yes"},
        {"portfolio current.dat --format csv", "--format"},
        {"--format csv portfolio current.dat", "--format"},
        {"portfolio current.dat --scope 1", "--scope"},
        {"portfolio current.dat --out", "--out"},
        {"portfolio missing.dat", "missing.dat", 1},
        {"portfolio folder.dat", "folder.dat", 1},
        {"portfolio cut.dat", "damaged", 1},
        {"portfolio tiny.dat", "damaged", 1},
        {"portfolio badmap.dat", "damaged", 1},
        {"portfolio current.dat --file missing-prices.dat", "missing-prices.dat", 1},
        {"--file short-prices.dat portfolio current.dat", "short-prices.dat", 1},
    };
    for (const auto& c : cases) {
        const Result result = runCli(folder, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err.rfind("stockvane-cli: ", 0), 0u) << c.arguments << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.arguments;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos)
            << c.arguments << ": " << result.err;
    }
}

TEST_F(PortfolioCli, SortsByAFieldAsAReleaseOnItsTitleDoes) {
    // Price Paid in packed order: 12½ has a quarter, so it sorts after 120.
    const Result ascending = runCli(folder, "portfolio current.dat --sort 5");
    ASSERT_EQ(ascending.status, 0) << ascending.err;
    EXPECT_LT(ascending.out.find("XYZ"), ascending.out.find("ABC")) << ascending.out;
    const Result descending = runCli(folder, "portfolio current.dat --sort 5 --descending");
    ASSERT_EQ(descending.status, 0) << descending.err;
    EXPECT_LT(descending.out.find("ABC"), descending.out.find("XYZ")) << descending.out;
}

TEST_F(PortfolioCli, DemoPortfolioWritesANewFileThatValuesAndNeverOverwrites) {
    Result made = runCli(folder, "demo-portfolio Demo.dat");
    ASSERT_EQ(made.status, 0) << made.err;
    const Result valued = runCli(folder, "portfolio Demo.dat");
    ASSERT_EQ(valued.status, 0) << valued.err;
    // Titles, one line per share of the two-share market, the total.
    EXPECT_EQ(std::count(valued.out.begin(), valued.out.end(), '\n'), 4) << valued.out;
    EXPECT_NE(valued.out.find("ABC      ,"), std::string::npos);

    const Bytes before = readBytes(folder / "Demo.dat");
    for (const char* arguments : {"demo-portfolio Demo.dat", "demo-portfolio Demo.csv",
                                  "demo-portfolio Other.dat --holdings 0"}) {
        const Result refused = runCli(folder, arguments);
        EXPECT_EQ(refused.status, 2) << arguments;
        EXPECT_NE(refused.err.find("stockvane-cli: "), std::string::npos) << arguments;
    }
    EXPECT_EQ(readBytes(folder / "Demo.dat"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "Other.dat"));
}

} // namespace
} // namespace sv
