/*
 * Checks how settings are packed into 32-bit values and how colours become six-bit codes. Each
 * settings struct has an encode and a decode function, and both are compared with sums worked out
 * by hand, because a round trip alone would miss a mistake made the same way in both. Further
 * cases set all bits or go out of range to show where each field ends. The PrintTo overloads make
 * GoogleTest show fields by name when a comparison fails.
 */
#include "settings/settings_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace sv {

// GoogleTest finds PrintTo through the namespace of its argument, so these overloads must stay in
// sv beside the setting types; moved into the unnamed namespace below, they would not be found.
void PrintTo(const DefaultsSetting& s, std::ostream* os) {
    *os << "{maximized " << s.maximized << ", average1 " << s.average1 << ", average2 "
        << s.average2 << ", crossing " << s.crossing << ", months " << s.months << '}';
}

void PrintTo(const FlagsSetting& s, std::ostream* os) {
    *os << "{scope " << s.scope << ", rising " << s.rising << ", falling " << s.falling
        << ", recentCrossing " << s.recentCrossing << ", showGrid " << s.showGrid
        << ", simpleAverages " << s.simpleAverages << ", highLow " << s.highLow << '}';
}

void PrintTo(const WindowSizeSetting& s, std::ostream* os) {
    *os << '{' << s.width << " x " << s.height << '}';
}

void PrintTo(const ColoursSetting& s, std::ostream* os) {
    *os << "{colour1 " << s.colour1 << ", colour2 " << s.colour2 << ", highLowMonths "
        << s.highLowMonths << ", pennyThreshold " << s.pennyThreshold << '}';
}

// The casts make the channels print as numbers, since a byte-sized type would be written as a
// character.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}

namespace {

// A fresh install writes these when the window first closes.
TEST(SettingsCodec, DefaultsEncodeToTheirKnownValues) {
    // By the weights tested below this is 28 * 2 + 87 * 1024 + 1 * 524288 + 36 * 67108864:
    // averages 28 and 87, crossing 1, months 36.
    EXPECT_EQ(encodeDefaults({}), 2'416'532'536u); // months 36 reaches bit 31
    // 224 is 32 + 64 + 128, so recentCrossing, showGrid and simpleAverages start out set.
    EXPECT_EQ(encodeFlags({}), 224u);
    // This is 48 + 3 * 64 + 12 * 4096 + 50 * 262144, in the order of the struct's fields.
    EXPECT_EQ(encodeColours({}), 13'156'592u);
}

TEST(SettingsCodec, DefaultsDecodeFromTheirKnownValues) {
    EXPECT_EQ(decodeDefaults(2'416'532'536u), DefaultsSetting{});
    EXPECT_EQ(decodeFlags(224u), FlagsSetting{});
    EXPECT_EQ(decodeColours(13'156'592u), ColoursSetting{});
}

// One field at a time at a value with a single bit set or its maximum: checks each position
// and width against the stored value computed as weighted sums.
TEST(SettingsCodec, DefaultsFieldsSitAtTheirBits) {
    // The fields start at bits 0, 1, 10, 19 and 26. The sums must stay unsigned, because 36 *
    // 67108864 is 2415919104, more than a signed 32-bit integer holds.
    struct Case {
        DefaultsSetting s;
        std::uint32_t value;
    } cases[] = {
        {{true, 0, 0, 0, 0}, 1u},
        {{false, 1, 0, 0, 0}, 2u},
        {{false, 499, 0, 0, 0}, 499u * 2},
        {{false, 0, 1, 0, 0}, 1'024u},
        {{false, 0, 499, 0, 0}, 499u * 1'024},
        {{false, 0, 0, 1, 0}, 524'288u},
        {{false, 0, 0, 99, 0}, 99u * 524'288},
        {{false, 0, 0, 0, 1}, 67'108'864u},
        {{true, 499, 498, 99, 36}, 1 + 499u * 2 + 498u * 1'024 + 99u * 524'288 + 36u * 67'108'864},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeDefaults(c.s), c.value);
        EXPECT_EQ(decodeDefaults(c.value), c.s);
    }
}

// scope takes bits 0 to 2, the five switches one bit each from 3 to 7, and highLow bits 8 to 13.
TEST(SettingsCodec, FlagsFieldsSitAtTheirBits) {
    struct Case {
        FlagsSetting s;
        std::uint32_t value;
    } cases[] = {
        {{5, false, false, false, false, false, 0}, 5u},
        {{0, true, false, false, false, false, 0}, 8u},
        {{0, false, true, false, false, false, 0}, 16u},
        {{0, false, false, true, false, false, 0}, 32u},
        {{0, false, false, false, true, false, 0}, 64u},
        {{0, false, false, false, false, true, 0}, 128u},
        {{0, false, false, false, false, false, 60}, 60u * 256},
        {{3, true, true, false, false, false, 17}, 3 + 8 + 16 + 17u * 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeFlags(c.s), c.value);
        EXPECT_EQ(decodeFlags(c.value), c.s);
    }
}

TEST(SettingsCodec, FlagsIgnoreBitsAbove13WhenRead) {
    for (std::uint32_t low : {0u, 224u, 0x3FFFu, 4u + 40u * 256}) {
        // The mask sets bits 14 to 31, which decoding must ignore.
        EXPECT_EQ(decodeFlags(low | 0xFFFFC000u), decodeFlags(low));
        // The ignored bits are not carried along, so a value that is read and written again comes
        // back with them cleared.
        EXPECT_EQ(encodeFlags(decodeFlags(low | 0xFFFFC000u)), low);
    }
}

// Each half is an unsigned 16-bit number: 1920 + 1080 * 65536 is 70780800, and all bits set give
// 65535 twice rather than -1.
TEST(SettingsCodec, WindowSizeKeepsWidthLowAndHeightHigh) {
    const WindowSizeSetting size{1'920, 1'080};
    EXPECT_EQ(encodeWindowSize(size), 1'920u + 1'080u * 65'536);
    EXPECT_EQ(decodeWindowSize(1'920u + 1'080u * 65'536), size);
    EXPECT_EQ(decodeWindowSize(0xFFFFFFFFu), (WindowSizeSetting{65'535, 65'535}));
}

// The two colours and highLowMonths take six bits each, and pennyThreshold has the remaining 14
// from bit 18 up.
TEST(SettingsCodec, ColoursFieldsSitAtTheirBits) {
    struct Case {
        ColoursSetting s;
        std::uint32_t value;
    } cases[] = {
        {{63, 0, 0, 0}, 63u},
        {{0, 63, 0, 0}, 63u * 64},
        {{0, 0, 36, 0}, 36u * 4'096},
        {{0, 0, 0, 999}, 999u * 262'144},
        {{27, 60, 1, 1}, 27 + 60u * 64 + 4'096 + 262'144},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeColours(c.s), c.value);
        EXPECT_EQ(decodeColours(c.value), c.s);
    }
}

// Every bit set decodes to each field's largest value and encodes back to itself, so the
// fields tile their value without gaps or overlaps.
TEST(SettingsCodec, AllBitsSetGiveEachFieldItsWidth) {
    EXPECT_EQ(decodeDefaults(0xFFFFFFFFu), (DefaultsSetting{true, 511, 511, 127, 63}));
    // The widths 1 + 9 + 9 + 7 + 6 add up to 32, so no bit is lost on the way back.
    EXPECT_EQ(encodeDefaults(decodeDefaults(0xFFFFFFFFu)), 0xFFFFFFFFu);
    // The flags use only 14 bits, so all bits set cannot come back whole and there is no encoding
    // check for them here.
    EXPECT_EQ(decodeFlags(0xFFFFFFFFu), (FlagsSetting{7, true, true, true, true, true, 63}));
    EXPECT_EQ(decodeColours(0xFFFFFFFFu), (ColoursSetting{63, 63, 63, 16'383}));
    EXPECT_EQ(encodeColours(decodeColours(0xFFFFFFFFu)), 0xFFFFFFFFu);
}

// Values the controls never produce are cut to their field's width rather than spilling over.
TEST(SettingsCodec, OutOfRangeValueStaysInItsField) {
    // -1 has all bits set and is cut to nine of them, 511; without the cut it would fill the
    // fields above as well.
    EXPECT_EQ(decodeDefaults(encodeDefaults({false, -1, 0, 0, 0})),
              (DefaultsSetting{false, 511, 0, 0, 0}));
    // 512 needs a tenth bit, which would land on the lowest bit of average2.
    EXPECT_EQ(decodeDefaults(encodeDefaults({false, 512, 0, 0, 0})),
              (DefaultsSetting{false, 0, 0, 0, 0}));
    EXPECT_EQ(encodeFlags({0, false, false, false, false, false, 64}), 0u); // bit 14 stays 0
    EXPECT_EQ(decodeColours(encodeColours({64, 0, 0, 0})), (ColoursSetting{0, 0, 0, 0}));
}

struct CodeCase {
    Rgb colour;
    int code;
};

// CodeCase lives in the unnamed namespace, so its PrintTo has to be there too.
void PrintTo(const CodeCase& c, std::ostream* os) {
    PrintTo(c.colour, os);
    *os << " -> " << c.code;
}

// Empty fixture that only carries the parameter, so each CodeCase runs and reports as a test of
// its own.
class ColourCode : public testing::TestWithParam<CodeCase> {};

TEST_P(ColourCode, CodesEachChannel) {
    EXPECT_EQ(colourCode(GetParam().colour), GetParam().code);
}

// The code is 16 * red + 4 * green + blue, each channel as a level from 0 to 3. In these cases 0
// gives level 0, 128 level 1, 192 level 2 and other intensities level 3, so {128, 192, 7} is 16 +
// 8 + 3 = 27.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourCode,
    testing::Values(CodeCase{{255, 0, 0}, 48}, CodeCase{{0, 0, 255}, 3}, CodeCase{{0, 255, 0}, 12},
                    CodeCase{{0, 0, 0}, 0}, CodeCase{{255, 255, 255}, 63},
                    CodeCase{{128, 192, 7}, 16 + 8 + 3}, CodeCase{{192, 128, 0}, 32 + 4},
                    // Near the levels still counts as full intensity.
                    CodeCase{{127, 129, 193}, 63}, CodeCase{{1, 191, 0}, 48 + 12}));

// This holds only from code to colour and back: blue 7 has level 3, which returns as 255.
TEST(ColourCode, EveryCodeRoundTripsThroughItsColour) {
    for (int code = 0; code < 64; ++code)
        EXPECT_EQ(colourCode(colourFromCode(code)), code);
}

// The round trip would also pass if level 3 gave, say, 200, so the exact intensities are fixed
// here.
TEST(ColourCode, CodeLevelsGiveTheirIntensities) {
    EXPECT_EQ(colourFromCode(48), (Rgb{255, 0, 0}));
    EXPECT_EQ(colourFromCode(3), (Rgb{0, 0, 255}));
    EXPECT_EQ(colourFromCode(16 + 8 + 3), (Rgb{128, 192, 255}));
    EXPECT_EQ(colourFromCode(2 * 16 + 1 * 4), (Rgb{192, 128, 0}));
}

} // namespace
} // namespace sv
