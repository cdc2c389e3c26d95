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
    connect(this, &QComboBox::activated, this, &PortfolioChooser::chosen);
}

bool PortfolioChooser::wholeItemSelected() const {
    const QLineEdit* edit = lineEdit();
    const int index = currentIndex();
    return index >= 0 && index < count() - 1 && !edit->text().isEmpty() &&
           edit->selectedText() == edit->text() && edit->text() == itemText(index);
}

// Keys reach the box itself, which has the focus and hands them on to its line edit
// directly: the name's Enter and Delete are told apart here, before the text sees them.
void PortfolioChooser::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit nameEntered(lineEdit()->text());
        return;
    }
    if (plain && event->key() == Qt::Key_Delete && wholeItemSelected()) {
        event->accept();
        emit deleteRequested();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace sv
