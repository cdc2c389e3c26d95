/*
 * Shows the statistics of one backtest as lines of text above a small chart. StatisticsPanel
 * passes the same figures to its label and to EquityCurve, which keeps a copy and draws from it
 * whenever Qt asks for a repaint. The run, buy and hold and the start level are scaled by one
 * common range, so their heights can be compared.
 */
#include "statistics_panel.h"

#include "ui/qt_text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace sv {

namespace {

// Spreads the values evenly over the width and scales low..high to the height. With low 0.8 and
// high 1.3, a value of 1.05 lies halfway up; five values across 200 pixels stand 50 apart.
QPainterPath pathOf(const std::vector<double>& values, const QRectF& area, double low,
                    double high) {
    QPainterPath path;
    // A flat range would divide by zero; with a span of 1 its values lie on the bottom edge.
    const double span = high > low ? high - low : 1;
    const double step = values.size() > 1 ? area.width() / double(values.size() - 1) : 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Widget coordinates grow downwards, so the height is taken off the bottom.
        const QPointF at(area.left() + step * double(i),
                         area.bottom() - (values[i] - low) / span * area.height());
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    return path;
}

} // namespace

EquityCurve::EquityCurve(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("equityCurve"));
    setMinimumHeight(60);
}

void EquityCurve::setStatistics(const BacktestStatistics& statistics) {
    statistics_ = statistics;
    update();
}

void EquityCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto& run = statistics_.equity;
    const auto& hold = statistics_.buyAndHoldCurve;
    if (run.empty()) return;
    // Spread bets are plotted as winnings from 0, share purchases as capital relative to a start
    // of 1.
    const double start = statistics_.spreadBet ? 0 : 1;
    // Starting the range at the start level keeps the dotted line inside the chart even when both
    // curves stay on one side of it.
    double low = start, high = start;
    for (const auto* values : {&run, &hold}) {
        const auto [min, max] = std::minmax_element(values->begin(), values->end());
        low = std::min(low, *min);
        high = std::max(high, *max);
    }
    const QRectF area = QRectF(rect()).adjusted(3, 3, -3, -3);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    // Two equal values make a level line across the whole width.
    painter.drawPath(pathOf({start, start}, area, low, high));
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawPath(pathOf(hold, area, low, high));
    painter.setPen(QPen(Qt::blue, 1.5));
    // Drawn last so that the run stays on top where the curves meet.
    painter.drawPath(pathOf(run, area, low, high));
}

StatisticsPanel::StatisticsPanel(QWidget* parent)
    : QWidget(parent), figures_(new QLabel(this)), curve_(new EquityCurve(this)) {
    setObjectName(QStringLiteral("statisticsPanel"));
    figures_->setObjectName(QStringLiteral("statisticsFigures"));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    curve_->setToolTip(tr("The run's capital (blue) against buying and holding (grey)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(figures_);
    // Only the curve has a stretch factor, so it takes the height the figures leave.
    layout->addWidget(curve_, 1);
}

void StatisticsPanel::setStatistics(const BacktestStatistics& statistics) {
    QStringList lines;
    for (const std::string& line : statisticsLines(statistics))
        lines << fromCp1252(line);
    figures_->setText(lines.join(QLatin1Char('\n')));
    curve_->setStatistics(statistics);
}

} // namespace sv
