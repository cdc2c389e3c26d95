#pragma once

#include "analysis/new_delisted.h"
#include "support/analysis_fixture.h"
#include "support/temp_folder.h"
#include "ui/hint_mode.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>

#include <ostream>
#include <string_view>
#include <vector>

// Shows QStrings readably in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace sv::testing {

// What the main window gives a page: the program document over a temporary folder, and hint
// mode over the page's window. Records what the page asks of the document.
class PageHarness final {
  public:
    PageHarness();
    ~PageHarness();
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // Saves the store as the folder's prices file and loads it as the start-up does (so the
    // prices count as saved), then forgets what that load recorded.
    void setStore(const PriceStore& store);

    // Puts hint mode over the window the page shows in; help shown is recorded in `hinted`
    // and `hintedTopics`.
    void watchHints(QWidget* window);

    TempFolder folder;
    ProgramDocument document;
    QPointer<HintMode> hints; // owned by the watched window, which may go first
    bool hintMode = false;
    std::vector<QWidget*> hinted;
    std::vector<int> hintedTopics;
    QStringList rightControls; // every selected share name, in order
    int refreshes = 0;         // storeChanged
    int averageChanges = 0;
};

// The portfolio on show, as the delete sees it: records the holdings that leave it.
class PortfolioRecorder final : public PortfolioHook {
  public:
    void removeFromPortfolio(std::string_view slot) override { removed << fromCp1252(slot); }
    QStringList removed;
};

// Returns a store whose market days fall on consecutive calendar days up to 14 June 2024.
PriceStore dailyMarket(const std::vector<NamedRow>& rows, int delisted = 0);

// Returns a row priced `price` from day `first` to day `last` and nothing elsewhere.
PriceRow pricedDays(int first, int last, double price);

// Replaces the spin edit's text by typing: Ctrl+A, then the keys (Backspace for "").
// Keys the spin edit refuses leave its text as it was, as they would for the user.
void typeOver(QSpinBox* spin, const QString& text);

// The lists are share lists or list boxes, read through their models.

// Clicks the item of the list with the mouse button, scrolled into view first.
void clickItem(QAbstractItemView* list, int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {});

// Presses the left button on one item, moves over another with the button held, releases.
void dragAcross(QAbstractItemView* list, int fromRow, int toRow);

// Clicks the check box or option button when its state differs from the one wanted.
void setTicked(QAbstractButton* button, bool ticked);

// Returns the list's item texts without trailing blanks, as the command-line tool prints them.
QStringList shownItems(const QAbstractItemView* list);

// Returns the row texts exactly as the list holds them.
QStringList itemTexts(const QAbstractItemView* list);

// Returns the selected rows of a list.
std::vector<int> selectedRows(const QAbstractItemView* list);

// Returns the document's selected share as the lists show names.
inline QString selectedName(const ProgramDocument& document) {
    return fromCp1252(document.state().selectedShareName);
}

} // namespace sv::testing
