/*
 * Tests the conversions between cell text and packed numbers for prices, purchase dates and day
 * changes. Prices are read leniently, with unreadable text giving 0, whereas dates and percentages
 * return an empty optional on bad input. Most tests run a table of cases and print the failing
 * text.
 */
#include "portfolio/portfolio_text.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

struct PriceCase {
    const char* text;
    unsigned expected;
};

TEST(ParsePriceText, WholePenceWithAQuarterSignRightAfterThem) {
    // The low 14 bits hold whole pence and the top two the quarters: 12\xBD is 12 + 2 * 0x4000 =
    // 0x800C. The sign counts only directly after the digits, so "12p\xBD" stays 12, and decimals
    // are dropped.
    const PriceCase cases[] = {
        {"12", 12},         {"12\xBC", 0x400C},
        {"12\xBD", 0x800C}, {"12\xBE", 0xC00C},
        {"\xBE", 0xC000},   {"\xBD", 0x8000},
        {"12.75", 12},      {"12.5", 12},
        {"-", 0},           {"", 0},
        {"  7", 7},         {"+9\xBC", 0x4009},
        {"16383", 0x3FFF},  {"12p\xBD", 12},
        {"abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePriceText(c.text), c.expected) << c.text;
}

TEST(ParsePriceText, KeepsOnlySixteenBits) {
    // 65537 is 65536 + 1, so 1 is left.
    EXPECT_EQ(parsePriceText("65537"), 1);
    EXPECT_EQ(parsePriceText("-1"), 0xFFFF);
    EXPECT_EQ(parsePriceText("16384\xBD"), 0xC000); // 0x4000 + 0x8000
}

struct DateCase {
    const char* text;
    ShortDateFormat format;
    // Wider than 16 bits, so that -1 can't be mistaken for a packed date. The refusal test doesn't
    // read it.
    int expected; // -1: refused
};

constexpr ShortDateFormat dayFirst{DateOrder::DayMonthYear, '/'};
constexpr ShortDateFormat monthFirst{DateOrder::MonthDayYear, '/'};
constexpr ShortDateFormat yearFirst{DateOrder::YearMonthDay, '-'};
constexpr ShortDateFormat dotted{DateOrder::DayMonthYear, '.'};

TEST(ParseDateText, PacksDaysMonthsAndYearsFrom1950InTheGivenOrder) {
    // A date packs as day + month * 32 + (year - 1950) * 512, so 29/2/2004 is 29 + 64 + 54 * 512 =
    // 27741. A lone dash gives 0, meaning no date. Two-digit years pivot at 50: 49 is 2049 and 50
    // is 1950.
    const DateCase cases[] = {
        {"29/2/2004", dayFirst, 27741},
        {"-", dayFirst, 0},
        {" - ", monthFirst, 0},
        {"2/29/2004", monthFirst, 27741},
        {"2004-02-29", yearFirst, 27741},
        {"29.02.2004", dotted, 27741},
        {"1/1/1950", dayFirst, 1 + 32},
        {"31/12/2077", dayFirst, 31 + 12 * 32 + 127 * 512},
        {"5/3/04", dayFirst, 5 + 3 * 32 + 54 * 512},
        {"5/3/50", dayFirst, 5 + 3 * 32},
        {"5/3/49", dayFirst, 5 + 3 * 32 + 99 * 512},
    };
    for (const auto& c : cases) {
        const auto date = parseDateText(c.text, c.format);
        // Has to be an assertion, as the next line dereferences the optional.
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(*date, c.expected) << c.text;
    }
}

TEST(ParseDateText, RefusesWhatIsNotACalendarDateThatFits) {
    // 2078 would need 128 * 512 = 65536, one more than 16 bits can hold. An empty text is refused,
    // unlike the dash.
    const DateCase cases[] = {
        {"29/2/2003", dayFirst, -1},   {"31/4/2004", dayFirst, -1},  {"0/1/2004", dayFirst, -1},
        {"1/13/2004", dayFirst, -1},   {"31/12/1949", dayFirst, -1}, {"1/1/2078", dayFirst, -1},
        {"29/2/2004", monthFirst, -1}, {"29/2/2004", dotted, -1},    {"", dayFirst, -1},
        {"1/2", dayFirst, -1},         {"1/2/3/4", dayFirst, -1},    {"a/2/2004", dayFirst, -1},
        {"1/2/204", dayFirst, -1},     {"+1/2/2004", dayFirst, -1},  {"--", dayFirst, -1},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseDateText(c.text, c.format)) << c.text;
}

TEST(PurchaseDateText, WritesFourDigitYearsWithoutLeadingZerosAndReadsBack) {
    EXPECT_EQ(purchaseDateText(27741, dayFirst), "29/2/2004");
    EXPECT_EQ(purchaseDateText(5 + 3 * 32 + 54 * 512, dayFirst), "5/3/2004");
    EXPECT_EQ(purchaseDateText(27741, monthFirst), "2/29/2004");
    // Month and day go unpadded in this order too, so the parser must accept both "2004-2-29" and
    // "2004-02-29".
    EXPECT_EQ(purchaseDateText(27741, yearFirst), "2004-2-29");
    EXPECT_EQ(purchaseDateText(0, dayFirst), "-");
    for (ShortDateFormat format : {dayFirst, monthFirst, yearFirst, dotted})
        EXPECT_EQ(parseDateText(purchaseDateText(27741, format), format), 27741);
}

TEST(ParsePercentText, ReadsTheSignedNumberBeforeTheFirstPercent) {
    // The same form as the day-change cells, a percentage with the change in pence in brackets.
    // What follows the first percent sign is ignored, but without that sign there is no result.
    EXPECT_EQ(parsePercentText("+5% (+3\xBDp)"), 5);
    EXPECT_EQ(parsePercentText("-3% (-3p)"), -3);
    EXPECT_EQ(parsePercentText("0% (+\xBCp)"), 0);
    EXPECT_EQ(parsePercentText("12%%"), 12);
    EXPECT_FALSE(parsePercentText(""));
    EXPECT_FALSE(parsePercentText("5"));
    EXPECT_FALSE(parsePercentText("% (+1p)"));
    EXPECT_FALSE(parsePercentText("n/a%"));
}

} // namespace
} // namespace sv
