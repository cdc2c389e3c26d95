#pragma once

#include "backtest/search/profit_search.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sv {

// The optimisation map as a picture: white, a black frame around the square of lengths 0 to
// 200 with a scale on its left (the first length, upwards) and below it (the second length,
// rightwards), and each pair of lengths one grey pixel, white for the best value and black
// for the lowest.
class MapPicture {
  public:
    static constexpr int Size = 241;

    MapPicture() : rgb_(std::size_t(Size) * Size * 3, 0xFF) {}

    std::array<std::uint8_t, 3> pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint8_t grey);
    // Red, green, blue bytes of each pixel, the top row first.
    const std::vector<std::uint8_t>& rgb() const { return rgb_; }

  private:
    std::vector<std::uint8_t> rgb_;
};

// Returns where the pair of a first length a and a second length b lies on the map.
inline int mapX(int b) {
    return 25 + b;
}
inline int mapY(int a) {
    return 203 - a;
}
// Returns the pair a point of the map stands for (the inverse of mapX and mapY).
inline int secondLengthAt(int x) {
    return x - 25;
}
inline int firstLengthAt(int y) {
    return 203 - y;
}

// Returns the grey level of a value: (value - lowest) * 255 div (best - lowest). Only for
// best > lowest; worked in 64 bits, as percentages of spread bets can be large.
std::uint8_t greyLevel(int value, int lowest, int best);

// Draws the map of a search: frame and scales always, the pairs only when the best value is
// above the lowest. Every pair of the drawn rows and columns is drawn, the diagonal and the
// mirrored half included.
MapPicture drawProfitMap(const ProfitSearch& search);

} // namespace sv
