#include "graph_view.h"

#include "chart/graph_tip.h"
#include "chart_help_topics.h"
#include "ui/help_topic.h"
#include "ui/qt_text.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace sv {

namespace {

QLabel* makeTip(QWidget* parent) {
    auto* tip = new QLabel(parent);
    tip->setObjectName(QStringLiteral("graphTipLabel"));
    tip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    tip->setAlignment(Qt::AlignCenter);
    tip->setAutoFillBackground(true);
    QPalette palette = tip->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    tip->setPalette(palette);
    tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip->hide();
    return tip;
}

} // namespace

GraphView::GraphView(QWidget* parent)
    : QWidget(parent), graphTipLabel(makeTip(parent ? parent : this)) {
    setObjectName(QStringLiteral("graph"));
    setHelpTopic(this, GraphTopic);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The layout of the scale (labels 6 pixels above their tick, month letters in the
    // 17-pixel bottom margin) is made for a font about 13 pixels high.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    graphTipLabel->setFont(small);
}

void GraphView::setModel(GraphModel model) {
    model_ = std::move(model);
    hasModel_ = true;
    update();
}

void GraphView::setShowGrid(bool shown) {
    style_.showGrid = shown;
}

void GraphView::setLabelMonths(int months) {
    style_.labelMonths = months;
}

void GraphView::setAverageColours(const QColor& first, const QColor& second) {
    style_.average1 = first;
    style_.average2 = second;
    update();
}

void GraphView::paintEvent(QPaintEvent*) {
    // Before the first model the range is empty, which paints a blank box.
    QPainter painter(this);
    paintGraph(painter, model_, style_, size());
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    showGraphTip(event->position().toPoint());
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    if (graphTipLabel->isVisible()) showGraphTip(event->position().toPoint());
}

void GraphView::mouseReleaseEvent(QMouseEvent*) {
    graphTipLabel->hide();
}

void GraphView::showGraphTip(QPoint at) {
    if (!hasModel_) return;
    const auto day = tipDay(model_, at.x(), at.y(), width(), height());
    if (!day) return;
    // The view may have been put into a parent after it was made.
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (graphTipLabel->parentWidget() != host) graphTipLabel->setParent(host);
    const QPoint origin = host == this ? QPoint(0, 0) : pos();
    graphTipLabel->setText(fromCp1252(tipText(model_, *day)));
    graphTipLabel->adjustSize();
    const TipPlace place = tipPlace(at.x(), at.y(), origin.x(), origin.y(), graphTipLabel->width(),
                                    graphTipLabel->height());
    graphTipLabel->move(place.left, place.top);
    graphTipLabel->show();
    graphTipLabel->raise();
}

} // namespace sv
