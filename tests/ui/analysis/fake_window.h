#pragma once

#include "ui/program_state.h"
#include "ui/qt_text.h"
#include "ui/window_services.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

// Shows QStrings readably in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace sv::testing {

// The main window as the pages see it: records every request and keeps the selection in
// the program state as the window would.
class FakeWindow final : public WindowServices {
  public:
    explicit FakeWindow(ProgramState& state) : state_(state) {}

    bool hintDown(QWidget* control) override {
        if (!hintMode) return false;
        hinted.push_back(control);
        return true;
    }
    void updateRightControls(const QString& name) override {
        rightControls << name;
        state_.selectedShareName = toCp1252(name);
        state_.selectedShare = state_.store.shareIndex(state_.selectedShareName);
    }
    void refreshLists() override { ++refreshes; }
    void markPricesChanged() override { ++changes; }
    void changeSpinValues(bool fromAveragesPage) override {
        spinValueCalls.push_back(fromAveragesPage);
        if (readAverages) readAverages();
    }
    void populatePriceGrid() override { ++grids; }
    void refreshGraph() override { ++graphs; }
    void removeFromPortfolio(const QString& name) override { removed << name; }

    bool hintMode = false;
    std::vector<QWidget*> hinted;
    QStringList rightControls;
    QStringList removed;
    std::vector<bool> spinValueCalls;
    std::function<void()> readAverages; // what changeSpinValues stores
    int refreshes = 0, changes = 0, grids = 0, graphs = 0;

  private:
    ProgramState& state_;
};

// Puts text into a spin edit's field as typing would leave it, without its validator.
inline void typeInto(QSpinBox* spin, const QString& text) {
    spin->findChild<QLineEdit*>()->setText(text);
}

// Returns the list's item texts without trailing blanks, as the command-line tool prints them.
inline QStringList shownItems(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        QString text = list->item(i)->text();
        while (text.endsWith(' '))
            text.chop(1);
        items << text;
    }
    return items;
}

// Returns the row texts exactly as the list holds them.
inline QStringList itemTexts(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Returns the selected rows of a list.
inline std::vector<int> selectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// Clicks the item of the list with the mouse.
void clickItem(QListWidget* list, int row);

} // namespace sv::testing
