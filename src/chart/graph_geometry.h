#pragma once

#include "graph_model.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Margins of the plot inside the graph box, in pixels.
inline constexpr int GraphLeft = 48;
inline constexpr int GraphRight = 10;
inline constexpr int GraphTop = 10;
inline constexpr int GraphBottom = 17;

// Returns the width in pixels of a Windows-1252 text in the font the graph is drawn with.
using TextWidth = std::function<int(std::string_view)>;

// Maps market days and pence to pixels of a graph box of the given size. The plot covers
// x 48 .. width - 11 and y 10 .. baseLine.
class GraphGeometry {
  public:
    // The model must not be empty: its value range must be at least a quarter penny wide.
    GraphGeometry(const GraphModel& model, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int baseLine() const { return height_ - GraphBottom; }
    int lastPlotColumn() const { return width_ - GraphRight - 1; }

    // Returns the column of market day d: 48 + round((d - windowStart) * xs), halves to even,
    // but never right of the plot's last column width - 11. Day DayCount, the right end of the
    // window, is width - 10.
    int x(int day) const;
    // Returns the row of a value in pence: baseLine - round((v - graphLow) * ys), halves to even.
    int y(float value) const;

  private:
    int width_;
    int height_;
    int windowStart_;
    float graphLow_;
    float xs_; // pixels per market day
    float ys_; // pixels per penny
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Returns the points of a line: (x(s) + 1, y(value of s)) and then (x(d), y(value of d)) for
// every later day; nothing when the line starts on the last day or later.
std::vector<PixelPoint> linePoints(const GraphModel& model, const GraphGeometry& geometry,
                                   const GraphLine& line);

} // namespace sv
