/*
 * Gives page tests a document over a temporary folder and drives the page's widgets with simulated
 * keys and mouse. The harness listens to the document's signals and keeps what they report, so a
 * test loads a store, acts on the page and reads the records. The list helpers go through the item
 * model and the view's geometry, and so work for any item view.
 */
#include "page_harness.h"

#include "dates/calendar_date.h"
#include "store/prices_file.h"

#include <QTest>

#include <gtest/gtest.h>

namespace sv::testing {

PageHarness::PageHarness() : document(folder.path()) {
    // The name is read from the document's state when the signal arrives, so the record keeps each
    // selection in turn and not just the latest.
    QObject::connect(&document, &ProgramDocument::selectionChanged, &document,
                     [this] { rightControls << fromCp1252(document.state().selectedShareName); });
    QObject::connect(&document, &ProgramDocument::storeChanged, &document, [this] { ++refreshes; });
    QObject::connect(&document, &ProgramDocument::averagesChanged, &document,
                     [this] { ++averageChanges; });
}

PageHarness::~PageHarness() {
    // The pointer turns null if the watched window has already deleted the hint mode, and deleting
    // null does nothing.
    delete hints.data();
}

void PageHarness::setStore(const PriceStore& store) {
    EXPECT_TRUE(savePricesFile(folder.path(), store));
    EXPECT_TRUE(document.loadAtStart());
    rightControls.clear();
    refreshes = 0;
}

void PageHarness::watchHints(QWidget* window) {
    hints = new HintMode(
        window, [this] { return hintMode; },
        [this](int topic, QWidget* control, bool) {
            hinted.push_back(control);
            hintedTopics.push_back(topic);
        });
}

PriceStore dailyMarket(const std::vector<NamedRow>& rows, int delisted) {
    PriceStore store = storeOf(rows, delisted);
    CalendarDate date{2024, 6, 14};
    // Replaces the dates storeOf gave, walking back from the latest day so that the last index
    // falls on 14 June 2024 and the one before it on 13 June.
    for (int d = DayCount - 1; d >= 0; --d) {
        store.marketDates[static_cast<size_t>(d)] = static_cast<PackedDate>(marketDateKey(date));
        date = daysEarlier(date, 1);
    }
    return store;
}

PriceRow pricedDays(int first, int last, double price) {
    PriceRow row{};
    // Both ends are included: days 3 to 5 price three cells, and first above last leaves the row
    // unpriced.
    for (int d = first; d <= last; ++d)
        row[static_cast<size_t>(d)] = cellOf(price);
    return row;
}

void typeOver(QSpinBox* spin, const QString& text) {
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no keys and leave the selected old text in place, so
    // Backspace removes it.
    if (text.isEmpty())
        QTest::keyClick(spin, Qt::Key_Backspace);
    else
        QTest::keyClicks(spin, text);
}

void clickItem(QAbstractItemView* list, int row, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers) {
    const QModelIndex item = list->model()->index(row, 0);
    // Scrolling moves the item, so its rectangle is taken afterwards; it is in viewport
    // coordinates, which is why the viewport gets the click.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), button, modifiers, list->visualRect(item).center());
}

void dragAcross(QAbstractItemView* list, int fromRow, int toRow) {
    // Nothing is scrolled here, so both items must already be in view.
    const QPoint from = list->visualRect(list->model()->index(fromRow, 0)).center();
    const QPoint to = list->visualRect(list->model()->index(toRow, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(list->viewport(), to);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
}

void setTicked(QAbstractButton* button, bool ticked) {
    if (button->isChecked() != ticked) QTest::mouseClick(button, Qt::LeftButton);
}

QStringList shownItems(const QAbstractItemView* list) {
    QStringList items = itemTexts(list);
    for (QString& text : items)
        while (text.endsWith(' '))
            text.chop(1);
    return items;
}

QStringList itemTexts(const QAbstractItemView* list) {
    QStringList items;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        items << list->model()->index(i, 0).data().toString();
    return items;
}

std::vector<int> selectedRows(const QAbstractItemView* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        if (list->selectionModel()->isSelected(list->model()->index(i, 0))) rows.push_back(i);
    return rows;
}

} // namespace sv::testing
