/*
 * Clicks, types and drags in the portfolio grid as a user would, then checks the cells' text, the
 * Save button and what reached the disk or the clipboard. A test that needs holdings writes the
 * portfolio file before open(), which loads it. Columns can be moved, so the class's helpers look
 * a field's column up on each call and scroll to it before they give a place to click. Where a
 * change arrives through the event loop, a short qWait() lets it run before the result is read.
 */
#include "portfolio_window_fixture.h"

#include "portfolio/portfolio_export.h"
#include "portfolio/portfolio_valuation.h"
#include "ui/hint_mode.h"
#include "ui/qt_text.h"
#include "ui/share_mime.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>

#include <tuple>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::PortfolioWindowTest;
using F = PortfolioField;

// Rows and columns are counted as the grid counts them: row 0 holds the titles, column 0 the share
// names, and an empty row follows the last holding. The view shows titles and names as headers, so
// its model starts one row and one column later: grid row 2 is model row 1.
class PortfolioEditTest : public PortfolioWindowTest {
  protected:
    PortfolioView& view() { return *page().portfolioView(); }

    QRect cellRect(int row, F field) {
        const int column = grid().portfolioColumn()[static_cast<std::size_t>(fieldIndex(field))];
        // Column 0 is drawn by the vertical header and has no model index, so the whole header's
        // geometry is returned, whatever the row.
        if (column == 0) return view().verticalHeader()->geometry();
        const QModelIndex index = view().model()->index(row - 1, column - 1);
        // The scroll has to come first: visualRect() gives the place in the viewport at the
        // present scroll position.
        view().scrollTo(index);
        return view().visualRect(index);
    }
    void clickCell(int row, F field, Qt::KeyboardModifiers keys = {}) {
        clickWhereVisible(view().viewport(), cellRect(row, field).center(), keys);
    }
    // Types into the current cell as a user does: the first key opens the editor, which
    // takes the focus and the rest of the keys.
    void typeIntoCell(const QString& text) {
        typeKeys(text);
        pressKey(Qt::Key_Return);
        // The editor hands its text over once back in the event loop.
        QCoreApplication::processEvents();
    }
    // The rectangle is in the coordinates of the header's viewport and moves with the horizontal
    // scroll, hence the scroll before it is read. The field must not stand in column 0, which
    // would ask for section -1.
    QRect titleRect(F field) {
        const int column = grid().portfolioColumn()[static_cast<std::size_t>(fieldIndex(field))];
        QHeaderView* titles = view().horizontalHeader();
        view().scrollTo(view().model()->index(0, column - 1));
        return QRect(titles->sectionViewportPosition(column - 1), 0,
                     titles->sectionSize(column - 1), titles->height());
    }
    // Presses on one point of a header, moves past the drag distance and releases on another.
    static void drag(QWidget* on, QPoint from, QPoint to) {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        // The points between lie on the straight line to the target: a drag from x 100 to x 300
        // passes 150 and 200 first.
        QTest::mouseMove(on, from + (to - from) / 4);
        QTest::mouseMove(on, from + (to - from) / 2);
        QTest::mouseMove(on, to);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }
    // Lists the share names in row order without the empty last row. Names are padded with spaces
    // to nine characters, so expected values must be padded too.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int row = 1; row <= grid().holdingCount(); ++row)
            out.push_back(grid().cell(0, row));
        return out;
    }
};

// The three prices are typed into the same cell one after another, so each case starts from the
// price the case before it left. A price of 0 is refused and the old one stays; others go to the
// nearest quarter: 12.3 is 0.05 from 12¼ and 0.2 from 12½. The grid's text holds the fraction as
// one Latin-1 byte, \xBC or \xBD, while the typed ½ is decoded from UTF-8.
TEST_F(PortfolioEditTest, TypedPricesAreRoundedKeptOrRefusedAndOnlyEditableCellsTakeTyping) {
    writePortfolio("Growth", {{0, 10}, {1, 20}});
    MainWindow& form = open();
    const std::string before = grid().field(1, F::PricePaid);
    const struct {
        QString typed;
        std::string shown;
        bool marked;
    } cases[] = {
        {"0", before, false},
        {"12.3", "12\xBC", true},
        {QString::fromUtf8("13½"), "13\xBD", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Cleared for each case, so that an enabled Save button can only come from the price typed
        // next.
        form.document().setPortfolioModified(false);
        clickCell(1, F::PricePaid);
        typeIntoCell(c.typed);
        EXPECT_EQ(grid().field(1, F::PricePaid), c.shown);
        EXPECT_EQ(form.saveButton()->isEnabled(), c.marked);
    }
    // The price now is 100 and 13½ was paid: 86.5 / 13.5 is 6.407, shown as +641 percent.
    EXPECT_EQ(grid().field(1, F::TotalChange), "+641") << "the row was valued at the new price";

    // Price Now and Value Now are worked out, not typed, so the keys must leave both the cells and
    // the Save button alone.
    form.document().setPortfolioModified(false);
    for (const F field : {F::PriceNow, F::ValueNow}) {
        clickCell(1, field);
        typeIntoCell("5");
    }
    clickCell(grid().lastRow(), F::PricePaid);
    typeIntoCell("5");
    EXPECT_EQ(grid().field(1, F::PriceNow), "100");
    // Four rows are the titles, two holdings and the empty last row; a price typed there must not
    // start a third holding.
    EXPECT_EQ(grid().rowCount(), 4) << "the empty last row stays empty";
    EXPECT_FALSE(form.saveButton()->isEnabled());

    // A part of a share cannot be held, so 2.5 is refused and the 20 stays. Errors are counted
    // from the start of the test: all the refusals so far raise just one.
    clickCell(2, F::NoHeld);
    typeIntoCell("2.5");
    QTest::qWait(1);
    EXPECT_EQ(grid().field(2, F::NoHeld), "20");
    EXPECT_EQ(prompts.errors.size(), 1);
    clickCell(2, F::NoHeld);
    typeIntoCell("300");
    // Prices are in pence and values in pounds: 300 shares at 50 pence are £150, and the other
    // holding's 10 at 100 pence bring the total to £160.
    EXPECT_EQ(grid().field(2, F::ValueNow), "150");
    EXPECT_EQ(page().totalLabel()->text(), QString::fromUtf8("Total value: £160 (6% profit)"));
}

// Both holdings start with the same date, so a day written into the wrong row would show.
TEST_F(PortfolioEditTest, TheCalendarOpensUnderTheDateCellAndWritesThePickedDayIntoItsHolding) {
    writePortfolio("Growth", {{0, 10}, {1, 20}});
    MainWindow& form = open();
    QCalendarWidget* picker = page().datePicker();
    clickCell(2, F::DateOfPurchase);
    ASSERT_TRUE(picker->isVisible());
    // The calendar starts at the cell's own date, 1/2/2020, read as day, month, year: the first of
    // February.
    EXPECT_EQ(picker->selectedDate(), QDate(2020, 2, 1));
    const QRect cell = cellRect(2, F::DateOfPurchase);
    // The cell's corner is mapped to global coordinates because the calendar's geometry is
    // compared with it there.
    const QPoint under = view().viewport()->mapToGlobal(cell.bottomLeft());
    EXPECT_GT(picker->geometry().top(), under.y()) << "under its cell, covering none of the row";
    EXPECT_NEAR(picker->geometry().left(), under.x(), 4);
    pressKey(Qt::Key_Right); // the next day
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(grid().field(2, F::DateOfPurchase), "2/2/2020");
    EXPECT_EQ(grid().field(1, F::DateOfPurchase), "1/2/2020");
    EXPECT_TRUE(form.saveButton()->isEnabled());

    // From the keyboard: F4 on the current date cell opens it, Escape closes it unchanged.
    pressKey(Qt::Key_F4);
    ASSERT_TRUE(picker->isVisible());
    // The calendar moves on to 3 February, but that day is only written by Return, so after Escape
    // the cell still says the second.
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(grid().field(2, F::DateOfPurchase), "2/2/2020");
}

// Dates are all equal at the start, so one stray key that reached an open calendar would leave a
// row that differs from 1/2/2020.
TEST_F(PortfolioEditTest, NoPickedDateLandsOnAnotherHoldingOrCell) {
    writePortfolio("Growth", {{0, 10}, {1, 20}, {2, 30}});
    open();
    QCalendarWidget* picker = page().datePicker();
    // A click on the No. Held cell beside an opened date reaches that cell, and digits
    // typed there are the number held.
    clickCell(1, F::DateOfPurchase);
    pressKey(Qt::Key_Escape);
    clickCell(1, F::NoHeld);
    typeIntoCell("5");
    EXPECT_EQ(grid().field(1, F::NoHeld), "5");
    EXPECT_EQ(grid().field(1, F::DateOfPurchase), "1/2/2020");

    // Remove while the calendar is open: the calendar goes and no later key writes a date.
    clickCell(2, F::DateOfPurchase);
    ASSERT_TRUE(picker->isVisible());
    clickWhereVisible(page().removeButton(), page().removeButton()->rect().center());
    EXPECT_FALSE(picker->isVisible());
    // These keys would pick the next day if the calendar still listened. The holding it was opened
    // for is gone, and a row number kept from before would now point at the one that moved up.
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Return);
    for (int row = 1; row <= grid().holdingCount(); ++row)
        EXPECT_EQ(grid().field(row, F::DateOfPurchase), "1/2/2020") << "row " << row;
}

// Titles and name cells are dragged in the view's headers, but the order is checked in the grid,
// which is what gets saved.
TEST_F(PortfolioEditTest, DraggingTitlesAndNameCellsMovesColumnsAndRows) {
    writePortfolio("Growth", {{0, 10}, {1, 20}, {2, 30}});
    MainWindow& form = open();
    // titleRect() scrolls to the field it is asked for, so a scroll for the second title could
    // spoil the point already taken for the first. With all titles in view neither call scrolls.
    QTest::mouseClick(page().resizeButton(), Qt::LeftButton); // every title in view
    QHeaderView* titles = view().horizontalHeader();
    drag(titles->viewport(), titleRect(F::NoHeld).center(),
         titleRect(F::TotalChange).center() - QPoint(5, 0));
    EXPECT_EQ(grid().portfolioColumn()[fieldIndex(F::NoHeld)], 2);
    // Grid column 2 is section 1 of the model. The model itself has to name the moved field there;
    // a header that only drew its sections in another order would not do.
    EXPECT_EQ(view().model()->headerData(1, Qt::Horizontal).toString(), "No. Held");
    EXPECT_EQ(view().columnWidth(1), 35) << "the column keeps its width";
    EXPECT_TRUE(form.saveButton()->isEnabled());

    // The empty last row dragged to the top changes nothing but still counts as a change.
    form.document().setPortfolioModified(false);
    QHeaderView* nameCells = view().verticalHeader();
    // Gives a point 10 pixels into the name cell and 8 below its top; grid row 1 is section 0 of
    // the header.
    const auto nameCell = [&](int row) {
        return QPoint(10, nameCells->sectionViewportPosition(row - 1) + 8);
    };
    // With three holdings, row 4 is the empty last row.
    drag(nameCells->viewport(), nameCell(4), nameCell(1));
    EXPECT_EQ(names(), (std::vector<std::string>{"ACME     ", "BETA     ", "CORP     "}));
    EXPECT_TRUE(form.saveButton()->isEnabled());
    // A holding dropped on the empty last row becomes the last holding.
    drag(nameCells->viewport(), nameCell(1), nameCell(4));
    EXPECT_EQ(names(), (std::vector<std::string>{"BETA     ", "CORP     ", "ACME     "}));
    // Still the titles, three holdings and one empty row: the dropped holding goes in before the
    // empty row and does not use it up.
    EXPECT_EQ(grid().rowCount(), 5);

    // Saved and opened in a new window, so the order read below comes from disk and not from the
    // old grid.
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    closeWindow();
    open();
    EXPECT_EQ(grid().portfolioColumn()[fieldIndex(F::NoHeld)], 2) << "the order was saved";
    EXPECT_EQ(names(), (std::vector<std::string>{"BETA     ", "CORP     ", "ACME     "}));
}

TEST_F(PortfolioEditTest, AReleaseOnATitleSortsAndShiftReverses) {
    open();
    QTest::mouseClick(view().horizontalHeader()->viewport(), Qt::LeftButton, {},
                      titleRect(F::PricePaid).center());
    QTest::qWait(1);
    EXPECT_TRUE(window->saveButton()->isEnabled()) << "even with nothing to sort";
    closeWindow();

    // The file's order, CORP, ACME, BETA, differs from both sorted orders expected below, so
    // neither check can pass without a sort. A plain click puts the lowest price first, Shift the
    // highest.
    writePortfolio("Growth", {{2, 1}, {0, 2}, {1, 3}});
    open();
    QHeaderView* titles = view().horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titleRect(F::PricePaid).center());
    QTest::qWait(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"CORP     ", "BETA     ", "ACME     "}));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      titleRect(F::PricePaid).center());
    QTest::qWait(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"ACME     ", "BETA     ", "CORP     "}));
}

TEST_F(PortfolioEditTest, PastTheLastTitleAClickDoesNothingAndPoundsSortAs64BitNumbers) {
    writePortfolio("Growth", {{2, 1}, {0, 2}, {1, 3}});
    MainWindow& form = open();
    QTest::mouseClick(page().resizeButton(), Qt::LeftButton); // room right of the last title
    QHeaderView* titles = view().horizontalHeader();
    // The point lies 4 pixels right of the last title's edge. The assertion after it makes sure
    // that this is still inside the header, since a click outside would prove nothing.
    const int last = titles->count() - 1;
    const QPoint pastTheEnd(titles->sectionViewportPosition(last) + titles->sectionSize(last) + 4,
                            titles->height() / 2);
    ASSERT_LT(pastTheEnd.x(), titles->viewport()->width());
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, pastTheEnd);
    QTest::qWait(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"CORP     ", "ACME     ", "BETA     "}));
    EXPECT_FALSE(form.saveButton()->isEnabled());
    closeWindow();

    // Value Paid of 200,000,000,000, 0 and 400,000,000 pounds.
    PortfolioGrid big;
    for (const auto& [share, paid, held] :
         {std::tuple{0, "10000", "2000000000"}, std::tuple{1, "50", "1"},
          std::tuple{2, "20", "2000000000"}}) {
        // The row must exist before its fields can be set; the price and number held then replace
        // whatever adding the share put there.
        const int row = addPortfolioShare(big, store, share, "1/2/2020");
        big.setField(row, F::PricePaid, paid);
        big.setField(row, F::NoHeld, held);
    }
    ASSERT_TRUE(savePortfolio(programFolder.path(), "Growth", big));
    open();
    // Checked before the sort, so that a wrong product is not taken for a wrong order.
    ASSERT_EQ(grid().field(1, F::ValuePaid), "200000000000");
    QTest::mouseClick(view().horizontalHeader()->viewport(), Qt::LeftButton, {},
                      titleRect(F::ValuePaid).center());
    QTest::qWait(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"BETA     ", "CORP     ", "ACME     "}));
}

TEST_F(PortfolioEditTest, GridKeysCopyAndRemoveTheCurrentHolding) {
    writePortfolio("Growth", {{0, 10}, {1, 20}});
    MainWindow& form = open();
    // Copy and Delete act on the holding of the current cell, whichever of its cells that is: the
    // name is copied without its padding, and Delete takes out the whole row, not the number held.
    clickCell(2, F::NoHeld);
    // A known text on the clipboard first, so that one left from earlier cannot pass for the copy.
    QApplication::clipboard()->setText("unchanged");
    pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "BETA");
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<std::string>{"ACME     "}));
    EXPECT_TRUE(form.saveButton()->isEnabled());
}

TEST_F(PortfolioEditTest, SharesArriveByDropAndByTheListMenuAndTheGridFollowsTheSelection) {
    writePortfolio("Growth", {{0, 10}, {1, 20}});
    MainWindow& form = open();
    QApplication::setActiveWindow(&form);
    // The share list selects CORP; the portfolio does not hold it.
    ShareList* list = form.shareList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->rowRect(shareRow("CORP")).center());
    // The drag carries the padded nine-character name under the list's own type. Both events are
    // sent by hand to the viewport, and the enter event has to be accepted before a drop makes
    // sense.
    QMimeData data;
    data.setData(ShareNameMimeType, QByteArray("CORP     "));
    const QPoint at = view().viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view().viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view().viewport(), &drop);
    EXPECT_EQ(names().back(), "CORP     ");

    // Ctrl+A on the share list adds its selected share too.
    clickWhereVisible(list->viewport(), list->rowRect(shareRow("CORP")).center());
    pressKey(Qt::Key_A, Qt::ControlModifier);
    // ACME, BETA and CORP twice: a share already held is added again as a holding of its own.
    EXPECT_EQ(grid().holdingCount(), 4);

    // Picking a held share in the list makes its first holding current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->rowRect(shareRow("BETA")).center());
    EXPECT_EQ(view().currentGridRow(), 2);
    EXPECT_EQ(form.state().selectedShareName, "BETA     ");
}

// With the hint button down a click asks for help on what it hits. The file's order, CORP before
// ACME, would turn round if the title click still sorted by price.
TEST_F(PortfolioEditTest, HintModeOnTheGridShowsItsHelpAndNeitherSortsNorAdds) {
    writePortfolio("Growth", {{2, 1}, {0, 2}});
    MainWindow& form = open();
    std::vector<int> topics;
    QObject::connect(&form.hintMode(), &HintMode::helpShown,
                     [&](int topic, QWidget*, bool) { topics.push_back(topic); });
    form.hintButton()->setChecked(true);
    QTest::mouseClick(view().horizontalHeader()->viewport(), Qt::LeftButton, {},
                      titleRect(F::PricePaid).center());
    QTest::mouseClick(page().addButton(), Qt::LeftButton);
    QTest::qWait(1);
    form.hintButton()->setChecked(false);
    // One topic for each click, in order: the title first, then the Add button.
    EXPECT_EQ(topics, (std::vector<int>{400, 420}));
    EXPECT_EQ(names(), (std::vector<std::string>{"CORP     ", "ACME     "}));
    EXPECT_FALSE(form.saveButton()->isEnabled());
}

// The save dialog is answered from prompts.savePath, so the path is set before each command that
// asks for one.
TEST_F(PortfolioEditTest, ExportAndPdfWriteTheGridAsShownAndAFailedExportSaysSo) {
    writePortfolio("Growth", {{0, 10}, {1, 20}});
    open();
    // Puts the keyboard focus in the grid, where Ctrl+E is pressed.
    clickCell(1, F::NoHeld);
    prompts.savePath = QString::fromStdString((programFolder / "out.csv").string());
    pressKey(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(prompts.saveDialogs, QStringList{"Export Portfolio|Growth|csv (*.csv)|csv"});
    EXPECT_EQ(fileBytes("out.csv"), portfolioExportBytes(grid()));

    // The folder of this path does not exist, so the file cannot be created.
    prompts.savePath = QString::fromStdString((programFolder / "missing" / "out.csv").string());
    pressKey(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(
        prompts.errors,
        QStringList{
            "Could not save portfolio. Please check that the target file is not already open."});

    prompts.savePath = QString::fromStdString((programFolder / "out.pdf").string());
    for (QAction* action : page().printMenu()->actions())
        if (action->text() == "Export as PDF...") action->trigger();
    const std::vector<unsigned char> pdf = fileBytes("out.pdf");
    // The size is asserted first because the next check reads four bytes.
    ASSERT_GT(pdf.size(), 4u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");

    // Where each word stands on the page, as a PDF reader finds it.
    QProcess boxes;
    // With -bbox the tool writes a page element and one word element with its edges for each word;
    // the last argument, a dash, sends them to standard output. Distances are counted from the top
    // left corner, so a larger y is lower on the page.
    boxes.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), prompts.savePath, QStringLiteral("-")});
    ASSERT_TRUE(boxes.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed";
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    const QRegularExpressionMatch pageSize =
        QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)")re").match(html);
    ASSERT_TRUE(pageSize.hasMatch()) << html.toStdString();
    const double pageWidth = pageSize.captured(1).toDouble();
    struct Word {
        QString text;
        double left, top, right, bottom;
    };
    std::vector<Word> words;
    QRegularExpression wordBox(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = wordBox.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    // Finds the nth word with exactly this text, counted from 0 in the order the tool lists them:
    // find("Value", 1) passes over the first match and returns the second. The pointer goes into
    // words, which must not grow afterwards.
    const auto find = [&](const QString& text, int nth = 0) -> const Word* {
        for (const Word& word : words)
            if (word.text == text && nth-- == 0) return &word;
        return nullptr;
    };
    for (const Word& word : words)
        EXPECT_LE(word.right, pageWidth) << word.text.toStdString();
    // The ten titles, Value Paid and Value Now last, and under the holdings the total line.
    for (const char* title : {"Share", "Day", "%Ch", "Pos", "Purchase", "Held"})
        EXPECT_NE(find(title), nullptr) << title;
    // "Value" stands in two titles. A second match implies a first, so asserting this one covers
    // both pointers used below.
    const Word* valueNow = find("Value", 1);
    ASSERT_NE(valueNow, nullptr) << "Value Now is on the page";
    EXPECT_GT(valueNow->left, find("Value", 0)->left);
    const Word* beta = find("BETA");
    // The label "Total value:" is split at its space, so its second word is looked for, colon
    // included.
    const Word* total = find("value:");
    ASSERT_NE(beta, nullptr);
    ASSERT_NE(total, nullptr) << "the total line is printed";
    EXPECT_GT(total->top, beta->bottom);
}

TEST_F(PortfolioEditTest, WhatTheWindowSavesTheCommandLineShowsInTheSameOrder) {
    writePortfolio("Growth", {{0, 10}});
    MainWindow& form = open();
    addHolding("BETA");
    clickCell(2, F::PricePaid);
    typeIntoCell("45.5");
    clickCell(2, F::NoHeld);
    typeIntoCell("400");
    clickCell(2, F::DateOfPurchase);
    pressKey(Qt::Key_Up); // a week earlier
    pressKey(Qt::Key_Return);
    // Shift puts the highest value first: BETA's 400 at 50 pence are £200 against £10 for ACME.
    // The saved order thus differs from the order in which the shares were added.
    QTest::mouseClick(view().horizontalHeader()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      titleRect(F::ValueNow).center());
    QTest::qWait(1);
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    ASSERT_EQ(names(), (std::vector<std::string>{"BETA     ", "ACME     "}));

    PortfolioLoad saved = getPortfolioFile(programFolder.path(), "Growth", true, store,
                                           ShortDateFormat{DateOrder::DayMonthYear, '/'});
    ASSERT_TRUE(saved.ok());
    // The loaded grid is valued from the same store and averages as the one on show, so the
    // exports can differ only by what was saved: the holdings, their fields or the order.
    updatePortfolioGrid(saved.grid, store, form.state().averages);
    EXPECT_EQ(portfolioExportLines(saved.grid), portfolioExportLines(grid()));
}

} // namespace
} // namespace sv
