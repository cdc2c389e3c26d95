// The readers of the import: each layout with its variations, the rounding of closes to
// quarter pence, share names from tickers and file names, and the layout told per file.
#include "intake/import_readers.h"
#include "intake/import_sources.h"
#include "market/market_calendar.h"

#include <gtest/gtest.h>

namespace sv::server {
namespace {

// "NAME yyyy-mm-dd quarters" for each close read, in file order.
std::vector<std::string> closesOf(const FileCloses& file) {
    // A close refers to its share by index into the file's names and to its date by day number.
    // Both are resolved here, while the price stays in quarter pence: 38.130001p is 152.52
    // quarters and shows as 153.
    std::vector<std::string> lines;
    for (const ImportClose& close : file.closes)
        lines.push_back(file.names[static_cast<std::size_t>(close.name)] + " " +
                        isoText(civilFromDays(close.day)) + " " + std::to_string(close.quarters));
    return lines;
}

// The expected lists also fix the order and the names: rows written newest first come out oldest
// first, "bp.uk" and "SHEL.L" lose their suffix, and weekly rows are dropped. A close that rounds
// to nothing is left out without failing the file, as 0.0012 pounds, which is 0.48 of a quarter.
TEST(ImportReaders, ReadEachLayoutWithHeadersLineEndsQuotesAndSuffixes) {
    const struct {
        const char* what;
        const char* fileName;
        std::string text;
        // Pence per unit of the file: 1 for closes in pence, 100 for pounds. So 1.23125 pounds is
        // 123.125p or 492.5 quarters, rounded to 493, while 1.2312 gives 492.48 and so 492.
        int scale;
        ImportFormat format;
        std::vector<std::string> closes;
    } cases[] = {
        {"yahoo, current layout, CR LF, no final LF",
         "LLOY.L.csv",
         "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
         "2020-11-25,40.68,40.81,37.50,38.130001,38.13,367835127\r\n"
         "2020-11-26,38.13,38.15,35.77,36.455002,36.45,157273979",
         1,
         ImportFormat::Yahoo,
         {"LLOY 2020-11-25 153", "LLOY 2020-11-26 146"}},
        {"yahoo, older layout, newest first, pounds",
         "vod-legacy.csv",
         "Date,Open,High,Low,Close,Volume,Adj. Close*\n"
         "19-Sep-03,1,1,1,1.23125,5,1\n"
         "18-Sep-03,1,1,1,1.2312,5,1\n",
         100,
         ImportFormat::Yahoo,
         {"VOD 2003-09-18 492", "VOD 2003-09-19 493"}},
        {"ascii, long form with header; only daily rows",
         "pack.txt",
         "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\r\n"
         "bp.uk,D,20240102,000000,4,4,4,470.25,100,0\r\n"
         "BP.UK,W,20240105,000000,4,4,4,999,100,0\r\n"
         "SHEL.L,D,20240102,000000,4,4,4,2500.125,100,0",
         1,
         ImportFormat::Ascii,
         {"BP 2024-01-02 1881", "SHEL 2024-01-02 10001"}},
        {"ascii, short form without header, pounds with four decimals",
         "pack.txt",
         "AZN,20240102,1,1,1,104.1234,7\n"
         "AZN,20240103,1,1,1,0.0012,7\n",
         100,
         ImportFormat::Ascii,
         {"AZN 2024-01-02 41649"}},
        {"closes with header, quoted names, CR LF",
         "closes.csv",
         "Date,Name,Close\r\n"
         "2024-01-02,\"BT.A\",120.5\r\n"
         "2024-01-02,\"Ab c\",7\r\n",
         1,
         ImportFormat::Closes,
         {"BT 2024-01-02 482", "AB C 2024-01-02 28"}},
        {"closes without header, a blank line, no final LF",
         "closes.csv",
         "2024-01-02,tsco,300\n\n2024-01-03,TSCO.L,301.75",
         1,
         ImportFormat::Closes,
         {"TSCO 2024-01-02 1200", "TSCO 2024-01-03 1207"}},
    };
    for (const auto& c : cases) {
        // Read with Auto, so the format compared below is the one the reader worked out from the
        // text itself.
        const Result<FileCloses> file =
            readImportFile(c.text, c.fileName, c.fileName, ImportFormat::Auto, c.scale);
        // Fatal, since the file's contents may be looked at only when reading succeeded.
        ASSERT_TRUE(file) << c.what << ": " << file.error();
        EXPECT_EQ(file->format, c.format) << c.what;
        EXPECT_EQ(closesOf(*file), c.closes) << c.what;
    }
}

TEST(ImportReaders, RoundClosesToQuarterPenceHalvesAwayFromZeroAndCountWhatIsSkipped) {
    const struct {
        const char* text;
        int scale;
        // Zero can stand for "skipped" because no accepted close has zero quarters: a price that
        // rounds to none is reported as BelowQuarter and a written zero as Zero.
        int quarters; // 0: skipped for `fault`
        CloseFault fault;
    } cases[] = {
        {"123.4567", 1, 494, {}},
        {"10.125", 1, 41, {}}, // exactly half a quarter: away from zero
        {"10.1249", 1, 40, {}},
        {"1.23125", 100, 493, {}}, // 123.125p
        {"0.0012", 100, 0, CloseFault::BelowQuarter},
        {"16383.75", 1, 65535, {}},
        {"16383.875", 1, 0, CloseFault::TooHigh},
        {"99999999999", 1, 0, CloseFault::TooHigh},
        {"0", 1, 0, CloseFault::Zero},
        {"0.000", 100, 0, CloseFault::Zero},
        {"-3.5", 1, 0, CloseFault::Negative},
        {"", 1, 0, CloseFault::Unreadable},
        {"12,5", 1, 0, CloseFault::Unreadable},
        {"n/a", 1, 0, CloseFault::Unreadable},
    };
    for (const auto& c : cases) {
        const CloseValue value = closeFromText(c.text, c.scale);
        // Checked in both directions, so a skipped close that claims to be good fails as well;
        // only then is the price or the fault compared, whichever applies.
        EXPECT_EQ(value.ok, c.quarters > 0) << c.text;
        if (c.quarters > 0)
            EXPECT_EQ(value.quarters, c.quarters) << c.text;
        else
            EXPECT_EQ(value.fault, c.fault) << c.text;
    }
    // 1.23125 has no exact binary form, so the rounding must not depend on hitting the half
    // exactly. 10.125 in the next check is exact and tests the half itself.
    EXPECT_EQ(closeFromFloat(1.23125f, 100).quarters, 493) << "a float just off a half";
    EXPECT_EQ(closeFromFloat(10.125f, 1).quarters, 41);
    EXPECT_EQ(closeFromFloat(-1.0f, 1).fault, CloseFault::Negative);
}

TEST(ImportReaders, TakeNamesFromTickersAndFileNames) {
    // The second argument is the place named in messages, which is why the refusals below start
    // with "f.csv:3". Names come out in capitals, without surrounding blanks and without an
    // exchange suffix.
    EXPECT_EQ(importShareName("lloy.l", "f").value(), "LLOY");
    EXPECT_EQ(importShareName(" vod.L ", "f").value(), "VOD");
    EXPECT_EQ(importShareName("ABCD.", "f").value(), "ABCD.") << "a trailing dot alone is kept";
    EXPECT_EQ(importShareName("RR.LSE4", "f").value(), "RR.LSE4") << "not an exchange suffix";
    EXPECT_EQ(yahooShareName("LLOY.L.csv", "f").value(), "LLOY");
    // Only the part before the first dash becomes the name here, so a file name that begins with a
    // dash leaves nothing and is refused at the end of this test.
    EXPECT_EQ(yahooShareName("lloy-l-current-2019-2020.csv", "f").value(), "LLOY");
    EXPECT_EQ(yahooShareName("BARC.L", "f").value(), "BARC");
    // The limit is nine bytes, and the first name has ten.
    const struct {
        std::string_view raw;
        const char* reason;
    } refused[] = {
        {"ABCDEFGHIJ", "f.csv:3: the name \"ABCDEFGHIJ\" is longer than 9 bytes"},
        {"", "f.csv:3: the share name is empty"},
        {"A\"B", "f.csv:3: the name has a quote"},
    };
    for (const auto& c : refused) {
        const Result<std::string> name = importShareName(c.raw, "f.csv:3");
        EXPECT_FALSE(name) << c.raw << " was taken";
        EXPECT_NE(name.error().find(c.reason), std::string::npos) << name.error();
    }
    EXPECT_FALSE(yahooShareName("-x.csv", "f"));
}

// Neither a ticker of the one byte 0x01 nor a month name Yahoo never wrote may give a close
// without a name or on a day before the file's dates.
TEST(ImportReaders, NeitherAnOddTickerNorAnUnknownMonthGivesAMisplacedClose) {
    const Result<FileCloses> ascii =
        readImportFile("\x01,20240102,1,1,1,132.5,100\n", "f.csv", "f.csv", ImportFormat::Ascii, 1);
    ASSERT_FALSE(ascii);
    EXPECT_EQ(ascii.error(), "f.csv:1: the name has a control character");

    // A bad date in this layout costs only its row: the file is still read, the row is counted as
    // Unreadable, and the January close of 120p remains as 480 quarters.
    const Result<FileCloses> yahoo = readImportFile(
        "Date,Open,High,Low,Close,Volume\n20-Xyz-24,1,1,1,123.5,100\n19-Jan-24,1,1,1,120,100\n",
        "LLOY.L.csv", "LLOY.L.csv", ImportFormat::Yahoo, 1);
    ASSERT_TRUE(yahoo) << yahoo.error();
    // Fatal, because the next line reads the first close.
    ASSERT_EQ(yahoo->closes.size(), 1u);
    EXPECT_EQ(yahoo->closes[0].quarters, 480);
    EXPECT_EQ(yahoo->skipped[static_cast<std::size_t>(CloseFault::Unreadable)], 1);
}

TEST(ImportReaders, RefuseWhatCannotBeReadNamingFileAndLine) {
    const struct {
        // A std::string and not a C string, because the last case contains null bytes. Its length
        // of 8 is given explicitly, as construction from the bare literal would stop after the
        // "D".
        std::string text;
        ImportFormat format;
        // Only the part of the message that matters is given and searched for. The last case has
        // no line number, as the file is refused as a whole.
        const char* message;
    } cases[] = {
        {"hello world\n", ImportFormat::Auto, "f.csv:1: the layout cannot be told"},
        {"\n\nx;y;z\n", ImportFormat::Auto, "f.csv:3: the layout cannot be told"},
        {"A,20240102,1,1,1,5,7\nA,2024-01-03,1,1,1,5,7\n", ImportFormat::Auto,
         "f.csv:2: the date \"2024-01-03\" is not a date yyyymmdd"},
        {"A,20240102,1,1,1,5,7\nA,20240103,1,1,5,7\n", ImportFormat::Auto,
         "f.csv:2: expected <TICKER>,<PER>"},
        {"date,name,close\n2024-01-02,A,1\n2024-02-30,A,1\n", ImportFormat::Auto,
         "f.csv:3: the date \"2024-02-30\" is not a date YYYY-MM-DD"},
        {"2024-01-02,A,1,2\n", ImportFormat::Closes, "f.csv:1: expected date,name,close"},
        {"2024-01-02,\"A,1\n", ImportFormat::Closes,
         "f.csv:1: a quoted field has no closing quote"},
        {"2024-01-02,VERYLONGNAME,1\n", ImportFormat::Closes, "f.csv:1: the name \"VERYLONGNAME\""},
        {std::string("D\0a\0t\0e\0", 8), ImportFormat::Auto, "f.csv: a UTF-16 or binary file"},
    };
    for (const auto& c : cases) {
        // The scale is 1 throughout, since none of these refusals depends on the price.
        const Result<FileCloses> file = readImportFile(c.text, "f.csv", "f.csv", c.format, 1);
        EXPECT_FALSE(file) << c.message << ": taken";
        EXPECT_NE(file.error().find(c.message), std::string::npos) << file.error();
    }
}

} // namespace
} // namespace sv::server
