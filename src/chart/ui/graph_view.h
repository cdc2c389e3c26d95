#pragma once

#include "chart/graph_model.h"
#include "graph_painter.h"

#include <QWidget>

class QLabel;

namespace sv {

// The price graph (the paint box `graph`): draws a GraphModel and shows the date and price
// under the pointer in `graphTipLabel` while a mouse button is held. The tip lives on the
// view's parent, so that it may reach past the graph's edges.
class GraphView final : public QWidget {
    Q_OBJECT
  public:
    explicit GraphView(QWidget* parent = nullptr);

    // Shows a new model: the last step of refreshing the graph.
    void setModel(GraphModel model);
    const GraphModel& model() const { return model_; }
    bool hasModel() const { return hasModel_; }

    // These take effect at the next paint, as the grid box and the months text do.
    void setShowGrid(bool shown);
    void setLabelMonths(int months);
    // Recolours the averages at once.
    void setAverageColours(const QColor& first, const QColor& second);
    const GraphStyle& style() const { return style_; }

    QSize sizeHint() const override { return {441, 369}; }

    QLabel* graphTipLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showGraphTip(QPoint at);

    GraphModel model_;
    bool hasModel_ = false;
    GraphStyle style_;
};

} // namespace sv
