/*
 * Watches the mouse events of a share list's viewport and turns a left press followed by enough
 * movement into a copy drag. The press arms the filter and notes the place; a release or the first
 * move past the distance disarms it, so one press starts at most one drag. Other events pass on to
 * the list.
 */
#include "share_drag.h"

#include "ui/share_list.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace sv {

ShareDrag::ShareDrag(ShareList* list, std::function<bool()> allowed)
    : QObject(list), list_(list), allowed_(std::move(allowed)) {
    list_->viewport()->installEventFilter(this);
}

bool ShareDrag::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        armed_ = mouse->button() == Qt::LeftButton;
        pressedAt_ = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        armed_ = false;
    } else if (event->type() == QEvent::MouseMove && armed_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Horizontal and vertical movement add up: with a distance of 10, 6 right and 4 down is
        // enough.
        if ((mouse->position().toPoint() - pressedAt_).manhattanLength() <
            QApplication::startDragDistance())
            return false;
        armed_ = false;
        // Row 0 is not dragged: in the main window's list it holds the category average, not a
        // share.
        if (!allowed_() || list_->currentRow() <= 0) return false;
        auto* data = new QMimeData;
        const QString name = list_->text(list_->currentRow());
        data->setData(ShareNameMimeType, name.toUtf8());
        data->setText(name.trimmed());
        auto* drag = new QDrag(list_);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        return true;
    }
    return false;
}

} // namespace sv
