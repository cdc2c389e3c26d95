#include "profit_map_view.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace sv {

namespace {

// The picture is 241 pixels square; the page shows its top 217 rows.
constexpr int ShownHeight = 217;
constexpr int CrossArm = 3;
// The picture's columns left and right of its scales are blank: a narrow page may leave out
// up to five of them on each side.
constexpr int BlankSide = 5;

} // namespace

ProfitMapView::ProfitMapView(QWidget* parent)
    : QWidget(parent), mapMenu_(new QMenu(this)),
      saveMapAsPngAction_(mapMenu_->addAction(tr("Save Map as PNG..."))) {
    setObjectName(QStringLiteral("mapView"));
    setFixedSize(MapPicture::Size, ShownHeight);
    // Moves without a button hide the tip once the pointer leaves the square.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    mapMenu_->setObjectName(QStringLiteral("mapMenu"));
    saveMapAsPngAction_->setObjectName(QStringLiteral("saveMapAsPngAction"));
    connect(saveMapAsPngAction_, &QAction::triggered, this, &ProfitMapView::saveRequested);
}

ProfitMapView::~ProfitMapView() {
    if (holding_) QGuiApplication::restoreOverrideCursor();
}

void ProfitMapView::setPicture(const MapPicture& picture, std::optional<QPoint> bestPair) {
    image_ = QImage(picture.rgb().data(), MapPicture::Size, MapPicture::Size, MapPicture::Size * 3,
                    QImage::Format_RGB888)
                 .copy();
    best_.reset();
    if (bestPair) best_ = QPoint(mapX(bestPair->y()), mapY(bestPair->x()));
    update();
}

void ProfitMapView::setShownWidth(int width) {
    width = std::clamp(width, MapPicture::Size - 2 * BlankSide, int(MapPicture::Size));
    left_ = (MapPicture::Size - width) / 2;
    setFixedSize(width, ShownHeight);
    update();
}

QPoint ProfitMapView::pictureAt(QPointF at) const {
    return at.toPoint() + QPoint(left_, 0);
}

bool ProfitMapView::onPairs(QPoint at) {
    return at.x() >= 26 && at.x() <= 225 && at.y() >= 4 && at.y() <= 202;
}

void ProfitMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.translate(-left_, 0);
    painter.drawImage(0, 0, image_);
    if (!best_) return;
    painter.setPen(Qt::red);
    painter.drawLine(best_->x() - CrossArm, best_->y(), best_->x() + CrossArm, best_->y());
    painter.drawLine(best_->x(), best_->y() - CrossArm, best_->x(), best_->y() + CrossArm);
}

void ProfitMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        emit helpRequested();
        return;
    }
    const QPoint at = pictureAt(event->position());
    if (!onPairs(at)) return;
    if (!holding_) QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    holding_ = true;
    emit gaugeMoved(at);
}

void ProfitMapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = pictureAt(event->position());
    if (!onPairs(at))
        emit tipHidden();
    else if (holding_)
        emit gaugeMoved(at);
}

void ProfitMapView::mouseReleaseEvent(QMouseEvent*) {
    release();
}

void ProfitMapView::release() {
    if (holding_) QGuiApplication::restoreOverrideCursor();
    holding_ = false;
    emit tipHidden();
}

void ProfitMapView::contextMenuEvent(QContextMenuEvent* event) {
    // A right press asks for help; the menu comes from the keyboard only.
    if (event->reason() != QContextMenuEvent::Keyboard) return;
    mapMenu_->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
}

} // namespace sv
