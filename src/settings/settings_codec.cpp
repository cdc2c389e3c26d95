/*
 * Packs the settings structs into 32-bit values and back, and colours into 6-bit codes, through
 * shared bit-field descriptions. Each encode function ORs together the fields that Field::put has
 * masked and shifted, and its decode partner reads them with the same constants through get and
 * flag, so both directions agree on the layout. No state is kept between calls.
 */
#include "settings_codec.h"

namespace sv {

namespace {

// A bit field of a stored value: `width` bits from bit `shift`.
struct Field {
    unsigned shift;
    unsigned width;

    // Shifting a 32-bit value by 32 is undefined, so a full-width field gets its ones directly; a
    // width of 6 gives 63.
    std::uint32_t mask() const { return width >= 32 ? ~0u : (1u << width) - 1; }
    // The mask comes before the shift, so excess high bits are lost: in a 6-bit field 64 is stored
    // as 0 and -1 as 63.
    std::uint32_t put(int v) const { return (static_cast<std::uint32_t>(v) & mask()) << shift; }
    std::uint32_t put(bool v) const { return put(v ? 1 : 0); }
    int get(std::uint32_t value) const { return static_cast<int>((value >> shift) & mask()); }
    bool flag(std::uint32_t value) const { return get(value) != 0; }
};

// These positions are the stored format: moving one makes values already saved decode differently.
// The five fields fill all 32 bits, so none can grow without taking bits from another.
constexpr Field maximizedBits{0, 1}, average1Bits{1, 9}, average2Bits{10, 9}, crossingBits{19, 7},
    monthsBits{26, 6};

constexpr Field scopeBits{0, 3}, risingBit{3, 1}, fallingBit{4, 1}, recentCrossingBit{5, 1},
    showGridBit{6, 1}, simpleAveragesBit{7, 1}, highLowBits{8, 6};

constexpr Field widthBits{0, 16}, heightBits{16, 16};

constexpr Field colour1Bits{0, 6}, colour2Bits{6, 6}, highLowMonthsBits{12, 6},
    pennyThresholdBits{18, 14};

constexpr Field blueBits{0, 2}, greenBits{2, 2}, redBits{4, 2};

// Matches exact values only, so a channel of 1 gets level 3 and comes back from levelChannel as
// 255.
int channelLevel(std::uint8_t channel) {
    switch (channel) {
    case 0:
        return 0;
    case 128:
        return 1;
    case 192:
        return 2;
    default:
        return 3;
    }
}

// The level indexes the array unchecked and must be 0 to 3; the 2-bit fields in colourFromCode
// keep it there.
std::uint8_t levelChannel(int level) {
    constexpr std::uint8_t channels[4] = {0, 128, 192, 255};
    return channels[level];
}

} // namespace

std::uint32_t encodeDefaults(const DefaultsSetting& s) {
    return maximizedBits.put(s.maximized) | average1Bits.put(s.average1) |
           average2Bits.put(s.average2) | crossingBits.put(s.crossing) | monthsBits.put(s.months);
}

DefaultsSetting decodeDefaults(std::uint32_t value) {
    return {.maximized = maximizedBits.flag(value),
            .average1 = average1Bits.get(value),
            .average2 = average2Bits.get(value),
            .crossing = crossingBits.get(value),
            .months = monthsBits.get(value)};
}

std::uint32_t encodeFlags(const FlagsSetting& s) {
    return scopeBits.put(s.scope) | risingBit.put(s.rising) | fallingBit.put(s.falling) |
           recentCrossingBit.put(s.recentCrossing) | showGridBit.put(s.showGrid) |
           simpleAveragesBit.put(s.simpleAverages) | highLowBits.put(s.highLow);
}

FlagsSetting decodeFlags(std::uint32_t value) {
    return {.scope = scopeBits.get(value),
            .rising = risingBit.flag(value),
            .falling = fallingBit.flag(value),
            .recentCrossing = recentCrossingBit.flag(value),
            .showGrid = showGridBit.flag(value),
            .simpleAverages = simpleAveragesBit.flag(value),
            .highLow = highLowBits.get(value)};
}

std::uint32_t encodeWindowSize(const WindowSizeSetting& s) {
    return widthBits.put(s.width) | heightBits.put(s.height);
}

WindowSizeSetting decodeWindowSize(std::uint32_t value) {
    return {.width = widthBits.get(value), .height = heightBits.get(value)};
}

std::uint32_t encodeColours(const ColoursSetting& s) {
    return colour1Bits.put(s.colour1) | colour2Bits.put(s.colour2) |
           highLowMonthsBits.put(s.highLowMonths) | pennyThresholdBits.put(s.pennyThreshold);
}

ColoursSetting decodeColours(std::uint32_t value) {
    return {.colour1 = colour1Bits.get(value),
            .colour2 = colour2Bits.get(value),
            .highLowMonths = highLowMonthsBits.get(value),
            .pennyThreshold = pennyThresholdBits.get(value)};
}

// For example r 128, g 192, b 0 are levels 1, 2 and 0, giving 16 + 8 + 0 = 24.
int colourCode(Rgb colour) {
    return static_cast<int>(redBits.put(channelLevel(colour.r)) |
                            greenBits.put(channelLevel(colour.g)) |
                            blueBits.put(channelLevel(colour.b)));
}

Rgb colourFromCode(int code) {
    const auto c = static_cast<std::uint32_t>(code);
    return {.r = levelChannel(redBits.get(c)),
            .g = levelChannel(greenBits.get(c)),
            .b = levelChannel(blueBits.get(c))};
}

} // namespace sv
