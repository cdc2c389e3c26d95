/*
 * Checks the packed 16-bit forms of prices and dates and the text made from them. A price cell has
 * whole pence in its low 14 bits and quarters in the top two; a date has day, month and year
 * fields.
 */
#include "store/packed.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(UnpackPrice, ReadsWholeAndQuarterBitsUnsigned) {
    EXPECT_EQ(unpackPrice(0), 0.0f);
    EXPECT_EQ(unpackPrice(0x8000 + 5), 5.5f);
    // The top bit is set here, so a cell read as signed would come out negative.
    EXPECT_EQ(unpackPrice(0xC000), 0.75f);
    EXPECT_EQ(unpackPrice(0x4000 + 16383), 16383.25f);
}

TEST(PackQuarters, RoundTripsAndRefusesWhatDoesNotFit) {
    // 22 quarters are 5 pence and 2 quarters, and 2 quarters are 0x8000.
    EXPECT_EQ(packQuarters(22), 0x8000 + 5);
    EXPECT_EQ(unpackPrice(packQuarters(3)), 0.75f);
    EXPECT_EQ(packQuarters(0), 0);
    EXPECT_EQ(packQuarters(-4), 0);
    // One quarter past the largest price gives 0, the same cell as for no quarters at all.
    EXPECT_EQ(packQuarters(16384L * 4), 0);
    EXPECT_EQ(packQuarters(16383L * 4 + 3), 0xC000 + 16383);
}

struct TextCase {
    const char* label;
    unsigned cell;
    const char* expected;
};

TEST(PackedPriceText, ShowsDashWholeAndQuarterSigns) {
    const TextCase cases[] = {
        {"empty", 0, "-"},
        {"whole", 5, "5"},
        {"quarter", 0x4000 + 5, "5\xBC"},
        {"half alone", 0x8000, "\xBD"},
        {"three quarters", 0xC000 + 12, "12\xBE"},
        {"largest", 0x3FFF, "16383"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(packedPriceText(static_cast<PackedPrice>(c.cell)), c.expected) << c.label;
}

struct PriceTextCase {
    float pence;
    const char* expected;
};

// A price halfway between two quarters goes to the even count: 2.125 is 8.5 quarters and becomes
// 8, while 2.375 is 9.5 and becomes 10.
TEST(PriceText, RoundsToQuartersWithHalvesToEven) {
    const PriceTextCase cases[] = {
        {0.0f, "0"},
        {0.1f, "0"},
        {0.5f, "\xBD"},
        {0.9f, "1"},
        {2.0f, "2"},
        {2.125f, "2"},
        {2.25f, "2\xBC"},
        {2.375f, "2\xBD"},
        {2.625f, "2\xBD"},
        {2.875f, "3"},
        {-2.25f, "-2\xBC"},
        {-0.25f, "\xBC"},
        {1234.75f, "1234\xBE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(priceText(c.pence), c.expected) << c.pence;
}

TEST(DateText, WritesDayMonthAndTwoDigitYear) {
    // 14 + 7 * 32 + 6 * 512 = 3310.
    EXPECT_EQ(packDate(14, 7, 6), 3310);
    EXPECT_EQ(dateText(packDate(3, 7, 6)), "3/7/06");
    EXPECT_EQ(dateText(0), "0/0/00");
    EXPECT_EQ(dateText(packDate(31, 12, 127)), "31/12/127");
    // Two digits are a minimum: 6 is padded, but 105 is not cut.
    EXPECT_EQ(twoDigitText(6), "06");
    EXPECT_EQ(twoDigitText(12), "12");
    EXPECT_EQ(twoDigitText(105), "105");
    const DateParts p = unpackDate(packDate(29, 2, 24));
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.yearField, 24);
}

} // namespace
} // namespace sv
