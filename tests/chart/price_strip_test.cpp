/*
 * Checks the strip of daily prices: the text of its cells, the columns needed to fill a width, and
 * the reading of typed corrections, with the snapping of colour channels tested beside it. For a
 * correction, beginsPriceCorrection judges a single character and parsePriceCorrection the whole
 * text, giving a cell or nothing; commaSeparatesThousands picks out the commas that make the
 * parser refuse.
 */
#include "chart/colour_levels.h"
#include "chart/price_strip.h"
#include "support/chart_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::pence;

TEST(PriceStrip, ShowsDatesAndStoredPrices) {
    ChartSubject share =
        testing::shareOf([](int d) { return d == 3 ? PackedPrice{0} : pence(12, 2); });
    share.dates[3] = packDate(3, 7, 6);
    EXPECT_EQ(priceStripDate(share, 3), "3/7/06");
    EXPECT_EQ(priceStripValue(share, 3), "-");
    EXPECT_EQ(priceStripValue(share, 4), "12\xBD");

    // An average need not fall on a quarter, so it is rounded to one for display: 12.7 is 50.8
    // quarters, hence 51, which is 12 and three quarters.
    const ChartSubject average = testing::averageOf([](int) { return 12.7f; });
    EXPECT_EQ(priceStripValue(average, 749), "12\xBE");
}

// In 441 pixels eight columns of 51 fit whole, 0 to 7, and column 8 shows in part, so the span
// ends at 8. It is cut off at the last day, 749, and a width of 0 still gives one column.
TEST(ColumnsToFill, FillsOneColumnBeyondThoseFullyShown) {
    struct Case {
        int left, width;
        ColumnSpan span;
    } cases[] = {{0, 441, {0, 8}},
                 {0, 50, {0, 0}},
                 {745, 441, {745, 749}},
                 {740, 510, {740, 749}},
                 {3, 0, {3, 3}}};
    for (const Case& c : cases)
        EXPECT_EQ(columnsToFill(c.left, c.width, 51), c.span) << c.left;
}

// The largest cell is 16383.75, or 65535 quarters; 16383.9 would round to 65536 and is refused. A
// result of 0 is a valid cell meaning no price, so "-" and "0" differ from nullopt, which rejects
// the text.
TEST(ParsePriceCorrection, TakesPenceWithQuartersAndCarries) {
    struct Case {
        const char* text;
        std::optional<PackedPrice> cell;
    } cases[] = {
        {"41", pence(41)},
        {" 41.5 ", pence(41, 2)},
        {"41,5", pence(41, 2)}, // a comma reads as the decimal mark in every locale
        {"41,25", pence(41, 1)},
        {"1,250", std::nullopt}, // a thousands separator or a decimal comma: refused
        {" 41,125 ", std::nullopt},
        {"1,2500", pence(1, 1)}, // four digits: only a decimal comma
        {",250", pence(0, 1)},   // no whole pence: nothing to separate
        {",75", pence(0, 3)},
        {"41\xBD", pence(41, 2)},
        {"\xBD", pence(0, 2)},
        {"\xBE", pence(0, 3)},
        {".75", pence(0, 3)},
        {"41.125", pence(41, 0)}, // half a quarter: to the even count
        {"41.375", pence(41, 2)},
        {"41.9", pence(42, 0)}, // four quarters carry into the pence
        {"16383.75", pence(16383, 3)},
        {"-", PackedPrice{0}},
        {"0", PackedPrice{0}},
        {"16383.9", std::nullopt},
        {"16384", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
        {"-5", std::nullopt},
        {"4x", std::nullopt},
        {"4\xBD\xBD", std::nullopt},
        {"1,234.5", std::nullopt},
        {"41.5,", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePriceCorrection(c.text), c.cell) << c.text;
}

TEST(CommaSeparatesThousands, OnlyACommaWithThreeDigitsToEnd) {
    for (const char* text : {"1,250", "16,383", " 41,125 "})
        EXPECT_TRUE(commaSeparatesThousands(text)) << text;
    for (const char* text : {"1.250", "1,25", "1,2500", ",250", "1,25x", "1250"})
        EXPECT_FALSE(commaSeparatesThousands(text)) << text;
}

// A space is turned down here, although parsePriceCorrection accepts spaces around a price.
TEST(BeginsPriceCorrection, OnlyCharactersThatStartAPrice) {
    for (char c : std::string("0123456789.,-\xBC\xBD\xBE"))
        EXPECT_TRUE(beginsPriceCorrection(c)) << c;
    for (char c : std::string("xX +=/\t\r\x1B\xA3"))
        EXPECT_FALSE(beginsPriceCorrection(c)) << int(c);
}

// The levels are 0, 128, 192 and 255, and a tie goes to the lower one: 64 and 160 lie halfway and
// give 0 and 128. The middle of 192 and 255 is 223.5, so 223 and 224 part.
TEST(NearestColourLevel, SnapsToTheSavedLevels) {
    struct Case {
        int channel, level;
    } cases[] = {{0, 0},     {63, 0},    {64, 0},    {65, 128}, {160, 128},
                 {161, 192}, {223, 192}, {224, 255}, {255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(nearestColourLevel(c.channel), c.level) << c.channel;
}

} // namespace
} // namespace sv
