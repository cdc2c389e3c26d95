#include "portfolio_chooser.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace sv {

PortfolioChooser::PortfolioChooser(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Enter names the current item here; the box must neither add items of its own nor
    // complete a typed name into another portfolio's.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, &PortfolioChooser::chosen);
}

bool PortfolioChooser::wholeItemSelected() const {
    const QLineEdit* edit = lineEdit();
    const int index = currentIndex();
    return index >= 0 && index < count() - 1 && !edit->text().isEmpty() &&
           edit->selectedText() == edit->text() && edit->text() == itemText(index);
}

bool PortfolioChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit nameEntered(lineEdit()->text());
            return true;
        }
        if (key == Qt::Key_Delete && wholeItemSelected()) {
            emit deleteRequested();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace sv
