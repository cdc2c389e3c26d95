#pragma once

#include "graph_geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Returns the three-letter name of a month 1..12 ("Mar"); an empty text for any other number.
std::string_view monthName(int month);

// Returns the months the label test assumes for the text of the months box: its whole number,
// or 12 when the text is not a positive whole number.
int labelMonthsFromText(std::string_view text);

// A division line of the time axis with the label of the month that starts there.
struct MonthDivision {
    int x = 0;         // column of the division line
    int month = 0;     // 1..12, from the market date of the division's first day
    std::string label; // the month name, or its first letter when the months are narrow
    bool labelShown = false;
    int labelX = 0; // top-left corner of the label when shown
    int labelY = 0;
};

// Returns the divisions of the time axis: one at the left end of the window and one at the
// first day of every later month. A month's label is centred in its stretch and left out when
// it would not clear the stretch's left line; labels are whole names when the box width div
// labelMonths exceeds 28.
std::vector<MonthDivision> monthDivisions(const GraphModel& model, const GraphGeometry& geometry,
                                          int labelMonths, const TextWidth& textWidth);

// Returns the spacing of the value scale: the first of 0.25, 0.5, 1, 2, 5, 10, ... 1000 pence
// that divides the range into at most 13 steps, or 1000 for wider ranges.
float valueStep(float graphLow, float graphHigh);

// Returns a value in the shortest general decimal form ("0.25", "7.5", "120").
std::string valueText(float value);

// A tick of the value scale, with its label ending 8 pixels left of the axis.
struct ValueTick {
    float value = 0;
    int y = 0;
    std::string label;
    int labelX = 0; // top-left corner of the label
    int labelY = 0;
};

// Returns the ticks from the first multiple of the step at or above graphLow up to graphHigh
// (at least one).
std::vector<ValueTick> valueTicks(const GraphModel& model, const GraphGeometry& geometry,
                                  const TextWidth& textWidth);

} // namespace sv
