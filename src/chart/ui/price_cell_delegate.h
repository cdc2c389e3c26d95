#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace sv {

// The editor of a price cell of the strip. Only Enter (Return or the keypad's Enter) hands
// the typed text on, through priceTyped; Escape, a click on another cell and any other loss
// of focus close the editor and leave the cell as it was. Tab and Shift+Tab close it the same
// way and ask, through tabbedOut, to move on to the next or previous control.
class PriceCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The view asks for the editor's text whenever it closes the editor; it is handed on only
    // for the editor that Enter closed.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  signals:
    // The user confirmed the text typed into the cell at index.
    void priceTyped(const QModelIndex& index, const QString& text) const;
    void tabbedOut(bool forward);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    bool keyPressed(QWidget* editor, int key);
    bool focusLeft(QWidget* editor, Qt::FocusReason reason);

    QPointer<QWidget> confirmed_; // the editor whose text Enter is handing on
};

} // namespace sv
