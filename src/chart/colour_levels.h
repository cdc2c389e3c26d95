#pragma once

#include <array>

namespace sv {

// The levels the saved settings keep for each red, green and blue channel of a legend colour.
inline constexpr std::array<int, 4> ColourLevels = {0, 128, 192, 255};

// Returns the saved level nearest to a channel value 0..255 (the lower one on a tie).
int nearestColourLevel(int channel);

} // namespace sv
