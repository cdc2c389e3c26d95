#pragma once

#include "chart/graph_model.h"

#include <QColor>

class QPainter;
class QSize;

namespace sv {

// How the graph is drawn, beside what it shows.
struct GraphStyle {
    bool showGrid = true;
    int labelMonths = 36; // months the month-label test divides the width by
    QColor average1 = QColor(255, 0, 0);
    QColor average2 = QColor(0, 0, 255);
};

// Draws the graph box of the given size in logical pixels: a white box in a black frame, then
// month divisions and labels, the value scale with the silver grid, the axes, the averages and
// the price line last. The axes and grid lines leave out their end point, the graph's lines
// do not (their last point is the latest day); each covers whole logical pixels, so
// it stays one pixel wide and sharp at any device pixel ratio. Text uses the painter's font.
void paintGraph(QPainter& painter, const GraphModel& model, const GraphStyle& style, QSize size);

} // namespace sv
