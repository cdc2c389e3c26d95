#pragma once

#include <cstdint>
#include <string_view>

namespace sv {

// The main window keeps its settings in four 32-bit values. Each struct below holds one value's
// fields, initialised to the controls' defaults, with the key it is stored under. Encoding puts
// each field at its bit position, masked to its width so that an out-of-range value cannot
// spill into a neighbour; decoding returns the fields as stored, without range checks.

// "defaults": bit 0 maximized, 1-9 average1, 10-18 average2, 19-25 crossing, 26-31 months.
struct DefaultsSetting {
    static constexpr std::string_view key = "defaults";
    bool maximized = false;
    int average1 = 28; // days, 1-499
    int average2 = 87; // days, 1-499
    int crossing = 1;  // market days to look back for crossings, 1-99
    int months = 36;   // graph range, 1-36
    bool operator==(const DefaultsSetting&) const = default;
};

// "flags": bits 0-2 scope, 3 rising, 4 falling, 5 recentCrossing, 6 showGrid,
// 7 simpleAverages, 8-13 highLow; bits 14-31 are written as 0 and ignored when read.
struct FlagsSetting {
    static constexpr std::string_view key = "flags";
    int scope = 0; // share scope category 0-5, 0 = all shares
    bool rising = false;
    bool falling = false;
    bool recentCrossing = true;
    bool showGrid = true;
    bool simpleAverages = true; // false: exponential
    int highLow = 0;            // how close to the year high or low, 0-60
    bool operator==(const FlagsSetting&) const = default;
};

// "xy": bits 0-15 width, 16-31 height of the main window in pixels. No default: without the
// value the window keeps its own size.
struct WindowSizeSetting {
    static constexpr std::string_view key = "xy";
    int width = 0;
    int height = 0;
    bool operator==(const WindowSizeSetting&) const = default;
};

// "colours" (may be absent): bits 0-5 colour1, 6-11 colour2, 12-17 highLowMonths,
// 18-31 pennyThreshold.
struct ColoursSetting {
    static constexpr std::string_view key = "colours";
    int colour1 = 48;        // colour code of average 1: red
    int colour2 = 3;         // colour code of average 2: blue
    int highLowMonths = 12;  // months searched for highs and lows, 1-36
    int pennyThreshold = 50; // whole pence, 1-999
    bool operator==(const ColoursSetting&) const = default;
};

// Returns the stored form of the "defaults" value.
std::uint32_t encodeDefaults(const DefaultsSetting& s);
// Returns the fields of a stored "defaults" value.
DefaultsSetting decodeDefaults(std::uint32_t value);

// Returns the stored form of the "flags" value; bits 14-31 are 0.
std::uint32_t encodeFlags(const FlagsSetting& s);
// Returns the fields of a stored "flags" value, ignoring bits 14-31.
FlagsSetting decodeFlags(std::uint32_t value);

// Returns the stored form of the "xy" value.
std::uint32_t encodeWindowSize(const WindowSizeSetting& s);
// Returns the fields of a stored "xy" value.
WindowSizeSetting decodeWindowSize(std::uint32_t value);

// Returns the stored form of the "colours" value.
std::uint32_t encodeColours(const ColoursSetting& s);
// Returns the fields of a stored "colours" value.
ColoursSetting decodeColours(std::uint32_t value);

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Returns the 6-bit code of a colour, two bits per channel (red 4-5, green 2-3, blue 0-1):
// a channel of 0 gives level 0, exactly 128 level 1, exactly 192 level 2, anything else 3.
int colourCode(Rgb colour);

// Returns the colour of a code's low 6 bits, each level standing for 0, 128, 192 or 255.
Rgb colourFromCode(int code);

} // namespace sv
