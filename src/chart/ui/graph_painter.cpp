#include "graph_painter.h"

#include "chart/graph_geometry.h"
#include "chart/graph_scale.h"
#include "ui/qt_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace sv {

namespace {

const QColor GridSilver(192, 192, 192);

// Draws a level or upright line from a to b, leaving out b, as whole logical pixels: filled
// blocks stay one pixel wide and sharp at any device pixel ratio.
void drawLine(QPainter& painter, const QColor& colour, QPoint a, QPoint b) {
    if (a == b) return;
    const bool upright = a.x() == b.x();
    const int from = upright ? a.y() : a.x();
    const int to = upright ? b.y() : b.x();
    const int first = from < to ? from : to + 1;
    const int length = from < to ? to - from : from - to;
    if (upright)
        painter.fillRect(a.x(), first, 1, length, colour);
    else
        painter.fillRect(first, a.y(), length, 1, colour);
}

// Draws straight segments through the points, the last one included: it is the latest
// day's value, which a line that left out its end point would never show. The raster engine
// puts an aliased one-device-pixel line on the pixels of its integer points; when a logical
// pixel spans several device pixels the points are moved to the logical pixel centres, so
// the line covers the same logical pixels. (The device's own ratio is not asked: while a
// widget renders into an image its painter still names the widget.)
void drawPolyline(QPainter& painter, const QColor& colour, const std::vector<PixelPoint>& points) {
    if (points.size() < 2) return;
    const qreal shift = painter.deviceTransform().m11() > 1 ? 0.5 : 0;
    QPolygonF polyline;
    polyline.reserve(static_cast<qsizetype>(points.size()));
    for (const PixelPoint& p : points)
        polyline << QPointF(p.x + shift, p.y + shift);
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(polyline);
    painter.fillRect(points.back().x, points.back().y, 1, 1, colour);
}

// Writes Windows-1252 text with its top-left corner at (x, y).
void drawText(QPainter& painter, int x, int y, const std::string& text) {
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), fromCp1252(text));
}

void paintMonths(QPainter& painter, const GraphModel& model, const GraphGeometry& g,
                 const GraphStyle& style, const TextWidth& width) {
    for (const MonthDivision& division : monthDivisions(model, g, style.labelMonths, width)) {
        drawLine(painter, Qt::black, {division.x, g.height()}, {division.x, g.baseLine()});
        if (style.showGrid)
            drawLine(painter, GridSilver, {division.x, g.baseLine()}, {division.x, GraphTop});
        if (division.labelShown)
            drawText(painter, division.labelX, division.labelY, division.label);
    }
}

void paintValueScale(QPainter& painter, const GraphModel& model, const GraphGeometry& g,
                     const GraphStyle& style, const TextWidth& width) {
    for (const ValueTick& tick : valueTicks(model, g, width)) {
        drawLine(painter, Qt::black, {GraphLeft * 9 / 10, tick.y}, {GraphLeft, tick.y});
        if (style.showGrid)
            drawLine(painter, GridSilver, {GraphLeft + 1, tick.y},
                     {g.width() - GraphRight, tick.y});
        drawText(painter, tick.labelX, tick.labelY, tick.label);
    }
}

QColor lineColour(GraphSlot slot, const GraphStyle& style) {
    switch (slot) {
    case GraphSlot::Average1:
        return style.average1;
    case GraphSlot::Average2:
        return style.average2;
    case GraphSlot::Price:
        break;
    }
    return Qt::black;
}

} // namespace

void paintGraph(QPainter& painter, const GraphModel& model, const GraphStyle& style, QSize size) {
    const int w = size.width();
    const int h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, w, h, Qt::black);
    painter.fillRect(1, 1, w - 2, h - 2, Qt::white);
    // Nothing to scale for a share without prices, a model not yet set, or a tiny box.
    const bool drawable = !model.empty && model.graphHigh > model.graphLow &&
                          w > GraphLeft + GraphRight && h > GraphTop + GraphBottom;
    if (drawable) {
        const GraphGeometry g(model, w, h);
        const QFontMetrics metrics = painter.fontMetrics();
        const TextWidth width = [&](std::string_view text) {
            return metrics.horizontalAdvance(fromCp1252(text));
        };
        paintMonths(painter, model, g, style, width);
        paintValueScale(painter, model, g, style, width);
        drawLine(painter, Qt::black, {GraphLeft, g.baseLine()}, {GraphLeft, GraphTop - 1});
        drawLine(painter, Qt::black, {GraphLeft, g.baseLine()}, {w - GraphRight, g.baseLine()});
        for (const GraphLine& line : graphLines(model))
            drawPolyline(painter, lineColour(line.slot, style), linePoints(model, g, line));
    }
    painter.restore();
}

} // namespace sv
