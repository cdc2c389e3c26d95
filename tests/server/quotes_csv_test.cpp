/*
 * Checks the reading of single price fields and of whole quotes files. A good price field becomes
 * a cell with the whole pence in the low 14 bits and the quarters above them; a good file becomes
 * lines of a name padded to nine Windows-1252 bytes, such a cell and a line number. A refused file
 * goes through expectQuotesRefused, which wants both the line number and the reason in the
 * message.
 */
#include "intake/quotes_csv.h"
#include "quotes_refusal.h"

#include <gtest/gtest.h>

namespace sv::server {
namespace {

// One quarter penny is bit 14, so 0 to 3 quarters fill bits 14 and 15 above the pence: 10.25 is 10
// + 16384 = 16394.
constexpr PackedPrice Quarter = 1u << 14;

TEST(PriceField, ReadsPenceAndQuarters) {
    const struct {
        const char* text;
        PackedPrice cell;
    } cases[] = {
        {"", 0},
        {"10", 10},
        {"007", 7},
        {"10.25", 10 | Quarter},
        {"0.5", 2 * Quarter},
        {"7.50", 7 | 2 * Quarter},
        {"0.750", 3 * Quarter},
        {"12.0", 12},
        {"12.00", 12},
        {"16383.75", 16383 | 3 * Quarter},
    };
    for (const auto& c : cases) {
        const Result<PackedPrice> parsed = parsePriceField(c.text);
        // This must be an ASSERT, as the next line reads a value that exists only after success.
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(*parsed, c.cell) << c.text;
    }
}

// An empty field passes as cell 0 in the test above, but a written zero is refused. 16384 needs a
// fifteenth bit, and the twenty-digit number, too big for 64 bits, must get the same reason
// instead of wrapping.
TEST(PriceField, RefusesWhatACellCannotHold) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"abc", "is not a number of pence"},
        {"-5", "is not a number of pence"},
        {"+5", "is not a number of pence"},
        {"1e3", "is not a number of pence"},
        {".5", "is not a number of pence"},
        {"5.", "is not a number of pence"},
        {"1,5", "is not a number of pence"},
        {"10.3", "is not a whole number of quarter pence"},
        {"10.125", "is not a whole number of quarter pence"},
        {"0", "must be above 0"},
        {"0.00", "must be above 0"},
        {"16384", "does not fit a price cell"},
        {"99999999999999999999", "does not fit a price cell"},
    };
    for (const auto& c : cases) {
        const Result<PackedPrice> parsed = parsePriceField(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_NE(parsed.error().find(c.reason), std::string::npos)
            << c.text << ": " << parsed.error();
    }
}

TEST(QuotesCsv, ReadsHeaderBlankLinesSpacesAndCrlf) {
    const Result<std::vector<QuoteLine>> parsed = parseQuotesCsv(
        "\xEF\xBB\xBFName , Price\r\n\r\nALPHA,12.5\r\n  BRAVO PLC , 7 \r\n\t\nC\xC2\xA3,\r\n"
        "\xC3\x80"
        "BCDEFGHI,1",
        "p.csv");
    ASSERT_EQ(parsed.error(), "");
    const struct {
        std::string name;
        PackedPrice cell;
        int line;
    } expected[] = {
        {"ALPHA    ", 12 | 2 * Quarter, 3},
        {"BRAVO PLC", 7, 4},
        {"C\xA3       ", 0, 6},
        {"\xC0"
         "BCDEFGHI",
         1, 7},
    };
    ASSERT_EQ(parsed->size(), std::size(expected));
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        EXPECT_EQ((*parsed)[i].name, expected[i].name);
        EXPECT_EQ((*parsed)[i].cell, expected[i].cell) << expected[i].name;
        EXPECT_EQ((*parsed)[i].line, expected[i].line) << expected[i].name;
    }
}

// Names are compared without their outer spaces, so "A " repeats "A". A header after a data line
// is read as data and fails on its price.
TEST(QuotesCsv, RefusesTheFirstBadLineByNumber) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"A,10\nB\n", 2, "expected name,price"},
        {"A,10,3\n", 1, "expected name,price"},
        {"A,1\n\n\n,10\n", 4, "the share name is empty"},
        {"ABCDEFGHIJ,10\n", 1, "longer than 9 bytes"},
        {"A,1\r\n\xCE\xA9,10\r\n", 2, "Windows-1252 lacks"},
        {"\xFF,10\n", 1, "not UTF-8"},
        {"A\x01,10\n", 1, "control character"},
        {"A,1\nB\x7F,10\n", 2, "control character"},
        {"A,1\nB\xC2\x81,10\n", 2, "control character"}, // U+0081, byte 0x81
        {"A,1\n\"B\"\"\",10\n", 2, "the name has a quote"},
        {"A,1\nO\"NEIL,10\n", 2, "the name has a quote"},
        {"A,1\n\"B,C\",10\n", 2, "a share name cannot hold a comma"},
        {"A,1\nB,C,10\n", 2, "a share name cannot hold a comma"},
        {"A,1\nB,1\nA,2\n", 3, "listed twice (first on line 1)"},
        {"A,1\nA ,2\n", 2, "listed twice"},
        {"A,1\nname,price\n", 2, "is not a number of pence"},
        {"A,1\nB,10.1\n", 2, "is not a whole number of quarter pence"},
        {"A,20000\n", 1, "does not fit a price cell"},
    };
    for (const auto& c : cases)
        testing::expectQuotesRefused(c.text, c.line, c.reason);
}

} // namespace
} // namespace sv::server
