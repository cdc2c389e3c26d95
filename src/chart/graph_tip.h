#pragma once

#include "graph_model.h"

#include <optional>
#include <string>

namespace sv {

// Returns the market day under the pointer at (x, y) in a graph box of the given size: the
// nearest day, or the last day from its column to the end of the plot. Nothing where no tip
// is shown: left of the axis, in the right margin, on the top pixel row or on the two bottom
// rows.
std::optional<int> tipDay(const GraphModel& model, int x, int y, int width, int height);

// Returns the tip of a day, such as "7-Mar-2005: 123\xBD" (Windows-1252). A day before the
// price line starts has no value: its price reads "-".
std::string tipText(const GraphModel& model, int day);

struct TipPlace {
    int left = 0;
    int top = 0;
    bool operator==(const TipPlace&) const = default;
};

// Returns where the tip goes, in the coordinates of the graph's parent: its bottom edge 38
// pixels below the pointer and its right edge 15 pixels right of it.
TipPlace tipPlace(int x, int y, int graphLeft, int graphTop, int tipWidth, int tipHeight);

} // namespace sv
