#include "price_cell_delegate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace sv {

void PriceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    if (editor != confirmed_) return;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) emit priceTyped(index, line->text());
}

bool PriceCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(editor, static_cast<QKeyEvent*>(event)->key());
    case QEvent::FocusOut:
        return focusLeft(editor, static_cast<QFocusEvent*>(event)->reason());
    default:
        // Keeps the base's other duties, such as the editor's share of shortcut handling.
        return QStyledItemDelegate::eventFilter(object, event);
    }
}

bool PriceCellDelegate::keyPressed(QWidget* editor, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Handed on at once rather than in the base's queued call, so that the key cannot
        // reach the view (as an activation) before the text is stored.
        confirmed_ = editor;
        emit commitData(editor);
        confirmed_ = nullptr;
        emit closeEditor(editor, NoHint);
        return true;
    case Qt::Key_Escape:
        emit closeEditor(editor, RevertModelCache);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        emit closeEditor(editor, NoHint);
        emit tabbedOut(key == Qt::Key_Tab);
        return true;
    default:
        return false;
    }
}

bool PriceCellDelegate::focusLeft(QWidget* editor, Qt::FocusReason reason) {
    // The editor's own context menu takes the focus for a while; the edit goes on.
    if (reason == Qt::PopupFocusReason) return false;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == editor) return false;
    emit closeEditor(editor, NoHint);
    return false;
}

} // namespace sv
