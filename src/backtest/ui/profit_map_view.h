#pragma once

#include "backtest/map/profit_map_picture.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QAction;
class QMenu;

namespace sv {

// The optimisation map (`mapView`): the picture of the last search, shown 241 x 217 (or a
// little narrower, without blank columns) so that the bottom scale's numbers just fit, with the
// best pair marked by a small cross. Holding the left button over the square of lengths follows the
// pointer with the cross cursor; the page shows the pair under it. Any other button asks for the
// map's help. Its pop-up menu (the context-menu key) saves the picture.
class ProfitMapView final : public QWidget {
    Q_OBJECT
  public:
    explicit ProfitMapView(QWidget* parent = nullptr);
    ~ProfitMapView() override;

    // Shows a new picture; the best pair (first, second length) is marked when given.
    void setPicture(const MapPicture& picture, std::optional<QPoint> bestPair);
    const QImage& image() const { return image_; }
    QMenu* mapMenu() const { return mapMenu_; }

    // Shows the picture in a narrower box, leaving out blank columns on both sides (at most
    // five each); the full width again for MapPicture::Size.
    void setShownWidth(int width);
    // Where the picture's left edge stands in the view: 0, or left of it when narrowed.
    int pictureLeft() const { return -left_; }

    // True for a point inside the square of lengths, where a press reads a pair.
    static bool onPairs(QPoint at);

  signals:
    // The left button went down, or moved while held, over the point of the square.
    void gaugeMoved(QPoint at);
    // The button came up, or the pointer left the square: the tip goes.
    void tipHidden();
    // A press with another button than the left.
    void helpRequested();
    void saveRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void release();
    QPoint pictureAt(QPointF at) const;

    QImage image_;
    std::optional<QPoint> best_; // the best pair's pixel
    bool holding_ = false;
    int left_ = 0; // the picture's columns left out on the left
    QMenu* mapMenu_;
    QAction* saveMapAsPngAction_;
};

} // namespace sv
