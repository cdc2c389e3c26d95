#pragma once

#include <QComboBox>

namespace sv {

// portfolioChooser: an editable box of portfolio names with an empty item last for a new one.
// Typing only edits the text; what the user means is reported once, by one signal each, so
// no portfolio is ever loaded or saved while a name is half typed.
class PortfolioChooser final : public QComboBox {
    Q_OBJECT
  public:
    explicit PortfolioChooser(QWidget* parent = nullptr);

    // True when the whole text is selected and names the current item, a portfolio: as right
    // after choosing it.
    bool wholeItemSelected() const;

  signals:
    // An item was chosen from the list: clicked, picked with the arrow keys, or Enter on the
    // dropped-down list.
    void chosen(int index);
    // Enter was pressed on the typed text while the list was closed.
    void nameEntered(const QString& text);
    // Delete was pressed while the whole name of the current portfolio was selected.
    void deleteRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace sv
