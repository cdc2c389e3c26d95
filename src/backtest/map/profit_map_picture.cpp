#include "profit_map_picture.h"

#include <string>

namespace sv {

namespace {

// Digits four pixels wide and seven high, a row to a string: the map's scale numbers.
constexpr int GlyphWidth = 4;
constexpr int GlyphHeight = 7;
constexpr const char* Digits[10][GlyphHeight] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {".##.", "#..#", "...#", "..#.", "...#", "#..#", ".##."},
    {"...#", "..##", ".#.#", "#..#", "####", "...#", "...#"},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
};
// Where a line of text stands below the top of its text box, as a small font's digits do.
constexpr int TextTop = 2;

// Draws the number with its text box's top left corner at (left, top).
void writeNumber(MapPicture& picture, int left, int top, int number) {
    const std::string text = std::to_string(number);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = Digits[text[i] - '0'];
        const int x0 = left + static_cast<int>(i) * (GlyphWidth + 1);
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (glyph[row][column] == '#')
                    picture.setPixel(x0 + column, top + TextTop + row, 0);
    }
}

// A line as a pen draws it: from the first point up to, not including, the second.
void drawLine(MapPicture& picture, int x0, int y0, int x1, int y1) {
    const int dx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0;
    const int dy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    for (int x = x0, y = y0; x != x1 || y != y1; x += dx, y += dy)
        picture.setPixel(x, y, 0);
}

void drawFrameAndScales(MapPicture& picture) {
    drawLine(picture, 25, 3, 25, 203);
    drawLine(picture, 25, 203, 225, 203);
    drawLine(picture, 25, 3, 225, 3);
    drawLine(picture, 225, 3, 225, 203);
    for (int y = 3; y <= 203; y += 20) {
        drawLine(picture, 25, y, 20, y);
        writeNumber(picture, 5, y - 5, 203 - y);
    }
    for (int x = 25; x <= 225; x += 20) {
        drawLine(picture, x, 203, x, 208);
        writeNumber(picture, x - 5, 208, x - 25);
    }
}

} // namespace

std::array<std::uint8_t, 3> MapPicture::pixel(int x, int y) const {
    const std::size_t at = (std::size_t(y) * Size + std::size_t(x)) * 3;
    return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

void MapPicture::setPixel(int x, int y, std::uint8_t grey) {
    if (x < 0 || y < 0 || x >= Size || y >= Size) return;
    const std::size_t at = (std::size_t(y) * Size + std::size_t(x)) * 3;
    rgb_[at] = rgb_[at + 1] = rgb_[at + 2] = grey;
}

std::uint8_t greyLevel(int value, int lowest, int best) {
    const long long level =
        (static_cast<long long>(value) - lowest) * 255 / (static_cast<long long>(best) - lowest);
    return static_cast<std::uint8_t>(level);
}

MapPicture drawProfitMap(const ProfitSearch& search) {
    MapPicture picture;
    drawFrameAndScales(picture);
    if (search.best - static_cast<long long>(search.lowest) <= 0) return picture;
    for (int a = search.bounds.drawnFirst; a >= 1; --a)
        for (int b = search.bounds.drawnSecond; b >= 1; --b)
            picture.setPixel(mapX(b), mapY(a),
                             greyLevel(search.profitMap.at(a, b), search.lowest, search.best));
    return picture;
}

} // namespace sv
