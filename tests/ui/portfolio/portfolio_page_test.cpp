/*
 * Drives the Portfolios page inside a real main window and checks that the grid, the view, the
 * labels and the files on disk agree. Prices and portfolio files are put in place before open(),
 * because the window reads them as it starts. Changes then come in through clicks, keys or the
 * window's document, and the results are read back from the grid, the widgets or the saved files.
 * Holdings start at grid row 1 but at view row 0, so the two differ by one.
 */
#include "portfolio_window_fixture.h"

#include "analysis/ui/delisted_page.h"
#include "ui/hint_mode.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::PortfolioWindowTest;
using F = PortfolioField;

// Share names are padded with blanks to nine characters. Prices are in pence and values in pounds:
// 100 x 50p is £50 and 10 x 100p is £10, which makes the £60 total.
TEST_F(PortfolioWindowTest, StartLoadsTheFirstListedPortfolioValuedAndSelectsItsFirstHolding) {
    writePortfolio("Growth", {{1, 100}, {0, 10}}); // BETA 100 at 50p, ACME 10 at 100p
    MainWindow& form = open();
    ASSERT_EQ(grid().holdingCount(), 2);
    EXPECT_EQ(grid().field(1, F::NameOfShare), "BETA     ");
    EXPECT_EQ(grid().field(1, F::PriceNow), "50");
    EXPECT_EQ(grid().field(1, F::ValueNow), "50");
    EXPECT_EQ(grid().field(2, F::ValuePaid), "10");
    EXPECT_EQ(page().totalLabel()->text(), QString::fromUtf8("Total value: £60 (0% profit)"));
    EXPECT_EQ(form.state().selectedShareName, "BETA     ") << "the page shows its current holding";
    EXPECT_TRUE(page().removeButton()->isEnabled());
    EXPECT_FALSE(page().portfolioUndoButton()->isEnabled()) << "no backup, nothing unsaved";
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_EQ(page().portfolioView()->model()->headerData(0, Qt::Vertical).toString(), "BETA     ");
}

// After the rename Growth.bak is the one complete copy. A single byte is no whole portfolio, so
// Growth.dat cannot be loaded and the holding shown comes from the backup.
TEST_F(PortfolioWindowTest, StartFallsBackToTheBackupWhichCountsAsUnsaved) {
    writePortfolio("Growth", {{0, 5}});
    std::filesystem::rename(programFolder / "Growth.dat", programFolder / "Growth.bak");
    // A file in the listing keeps the name offered even without its current version.
    testing::writeBytes(programFolder / "Growth.dat", {0x10});
    MainWindow& form = open();
    EXPECT_EQ(grid().holdingCount(), 1);
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_TRUE(page().portfolioUndoButton()->isEnabled());
}

TEST_F(PortfolioWindowTest, WithNoPortfolioFilesTheEmptyItemShowsAnEmptyGrid) {
    open();
    EXPECT_EQ(chooser().count(), 1);
    // Row 0 is not a holding, and one more row remains even when the portfolio is empty.
    // rowCount() is therefore no count of holdings.
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(page().totalLabel()->text(), QString::fromUtf8("Total value: £0 (0% profit)"));
    EXPECT_FALSE(page().removeButton()->isEnabled());
    EXPECT_FALSE(page().portfolioUndoButton()->isEnabled());
}

TEST_F(PortfolioWindowTest, APriceUpdateAndNewAveragesRevalueTheGrid) {
    writePortfolio("Growth", {{0, 1000}});
    MainWindow& form = open();
    EXPECT_EQ(grid().field(1, F::AvPos), "-");
    // The update consumes this copy, so the fixture's store keeps its old prices. The last two
    // slots of a row are the day before and the latest day: 100p to 110p is +10% (+10p).
    PriceStore updated = store;
    updated.priceRows[0][DayCount - 2] = 100;
    updated.priceRows[0][DayCount - 1] = 110;
    form.takeUpdatedStore(std::move(updated));
    EXPECT_EQ(grid().field(1, F::PriceNow), "110");
    EXPECT_EQ(grid().field(1, F::ChangeOnDay), "+10% (+10p)");
    // The four days before stay at 100p, so the five-day average is (4 x 100 + 110) / 5 = 102p,
    // below the one-day average of 110p.
    EXPECT_EQ(grid().field(1, F::AvPos), "+") << "the one-day average rose above the five-day one";
    EXPECT_EQ(page().totalLabel()->text(), QString::fromUtf8("Total value: £1100 (10% profit)"));
    EXPECT_EQ(page().portfolioView()->model()->data(page().portfolioView()->model()->index(0, 3)),
              "110")
        << "the view shows the new value";

    // Two averages of the same length cannot lie above or below each other, so there is no sign to
    // show. The open grid must follow the new settings without a reload.
    AverageSettings equal = form.state().averages;
    equal.averageDays2 = equal.averageDays1;
    form.document().setAverages(equal);
    EXPECT_EQ(grid().field(1, F::AvPos), "n/a");
}

TEST_F(PortfolioWindowTest, AnUpdateWithNoPriceTheDayBeforeLeavesNoStaleDayChange) {
    writePortfolio("Growth", {{0, 1000}});
    MainWindow& form = open();
    EXPECT_EQ(grid().field(1, F::ChangeOnDay), "0% (+0p)");
    PriceStore updated = store;
    // A price of 0 means no price that day, which leaves nothing to measure the change against.
    // The cell has to be emptied, or it would keep the text from before the update.
    updated.priceRows[0][DayCount - 2] = 0;
    form.takeUpdatedStore(std::move(updated));
    EXPECT_EQ(grid().field(1, F::ChangeOnDay), "") << "as a fresh load of the portfolio shows it";
    EXPECT_EQ(page().portfolioView()->model()->data(page().portfolioView()->model()->index(0, 0)),
              "");
}

TEST_F(PortfolioWindowTest, AFallOfAHundredPercentShowsWholeInItsCell) {
    store.priceRows[2][DayCount - 2] = 2 + 3 * 0x4000; // 2 3/4p the day before
    store.priceRows[2][DayCount - 1] = 0;
    // SetUp() has already written the prices file, so the changed store must be saved again before
    // the window opens.
    EXPECT_TRUE(savePricesFile(folder.path(), store));
    writePortfolio("Growth", {{2, 10}});
    open();
    ASSERT_EQ(grid().field(1, F::ChangeOnDay), "-100% (-2\xBEp)");
    PortfolioView* view = page().portfolioView();
    // The share name is the view's row header and not one of its columns, so a view column is one
    // less than the grid's.
    const int column = grid().portfolioColumn()[fieldIndex(F::ChangeOnDay)] - 1;
    // The grid holds Windows-1252 text, in which byte 0xBE is the three-quarters sign. It is
    // converted first so that the text measured is the text drawn.
    const QString text = fromCp1252(grid().field(1, F::ChangeOnDay));
    EXPECT_GT(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text))
        << "the text is not clipped";
}

// Cutting 3 bytes breaks the second of two records, so one holding is left. A month of 13 spoils a
// single field, so both holdings stay and that date shows as a dash.
TEST_F(PortfolioWindowTest, ADamagedFileWithoutABackupShowsItsWholeRecordsAndSaysSo) {
    struct Case {
        const char* label;
        std::size_t cutBytes;
        bool impossibleDate; // the first holding's date is 5/13/2004
        int holdings;
    };
    for (const Case c : {Case{"cut short", 3, false, 1}, Case{"month 13", 0, true, 2}}) {
        SCOPED_TRACE(c.label);
        writePortfolio("Growth", {{0, 10}, {1, 20}});
        // A save keeps the previous file as the backup. Without this line the second case would
        // load the Growth.bak left by the first and never show the damage.
        std::filesystem::remove(programFolder / "Growth.bak");
        std::vector<unsigned char> bytes = fileBytes("Growth.dat");
        bytes.resize(bytes.size() - c.cutBytes);
        if (c.impossibleDate) {
            // The day takes the low 5 bits, the month the next 4 and the years since 1950 the
            // rest: 5 + 416 + 27648 = 28069, which is 0x6DA5. The low byte 0xA5 is stored first.
            const unsigned date = 5 + 13 * 32 + 54 * 512;
            bytes[5 + 11] = static_cast<unsigned char>(date & 0xFF);
            bytes[5 + 12] = static_cast<unsigned char>(date >> 8);
        }
        testing::writeBytes(programFolder / "Growth.dat", bytes);
        prompts.errors.clear();
        MainWindow& form = open();
        EXPECT_EQ(prompts.errors,
                  QStringList{"The required portfolio file is damaged or cannot be found."});
        ASSERT_EQ(grid().holdingCount(), c.holdings);
        EXPECT_EQ(grid().field(1, F::NameOfShare), "ACME     ");
        EXPECT_EQ(grid().field(1, F::DateOfPurchase), c.impossibleDate ? "-" : "1/2/2020");
        // The user decides: what was read is kept by the next save.
        addHolding("CORP");
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        // The count still includes the error from loading, so 1 means that the save itself
        // reported nothing.
        EXPECT_EQ(prompts.errors.size(), 1) << prompts.errors.join("; ").toStdString();
        EXPECT_EQ(fileBytes("Growth.dat").size(),
                  portfolioFileSize(static_cast<std::size_t>(c.holdings) + 1));
        closeWindow();
    }
}

TEST_F(PortfolioWindowTest, PortfoliosAreListedByNameAndACapitalExtensionIsTheSamePortfolio) {
    writePortfolio("zeta", {{0, 1}});
    writePortfolio("Alpha", {{1, 2}});
    writePortfolio("beta", {{2, 3}});
    writePortfolio("GROWTH", {{0, 4}});
    // This needs a file system that tells capitals from small letters. Elsewhere both spellings
    // name one file, and the check for GROWTH.dat below would fail.
    std::filesystem::rename(programFolder / "GROWTH.dat", programFolder / "GROWTH.DAT");
    MainWindow& form = open();
    QStringList items;
    for (int i = 0; i < chooser().count(); ++i)
        items << chooser().itemText(i);
    // The order ignores case, since plain byte order would put GROWTH before beta. The empty item
    // comes last, so index 2 is GROWTH.
    EXPECT_EQ(items, (QStringList{"Alpha", "beta", "GROWTH", "zeta", ""}));

    chooseWithKeys(2);
    ASSERT_EQ(grid().holdingCount(), 1);
    EXPECT_EQ(grid().field(1, F::NoHeld), "4");
    addHolding("BETA");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(exists("GROWTH.dat")) << "no second file beside GROWTH.DAT";
    EXPECT_EQ(fileBytes("GROWTH.DAT").size(), portfolioFileSize(2));
    // The backup keeps the capitals of the file it came from and holds the state before the save:
    // one holding, against two now.
    EXPECT_EQ(fileBytes("GROWTH.BAK").size(), portfolioFileSize(1));

    clickChooser();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    // The answer has to be ready before the key is sent. A confirmed delete removes the current
    // file and leaves its backup.
    prompts.yes = true;
    pressKey(Qt::Key_Delete);
    closeNameList();
    EXPECT_FALSE(exists("GROWTH.DAT"));
    EXPECT_TRUE(exists("GROWTH.BAK"));
}

TEST_F(PortfolioWindowTest, WideLayoutShowsEveryColumnWholeAndAnotherPageEndsIt) {
    writePortfolio("Growth", {{0, 1}, {1, 2}});
    MainWindow& form = open();
    PortfolioView* view = page().portfolioView();
    EXPECT_EQ(view->width(), 234);
    QTest::mouseClick(page().resizeButton(), Qt::LeftButton);
    EXPECT_EQ(page().resizeButton()->text(), "<");
    EXPECT_EQ(form.pageTabs()->width(), 465);
    EXPECT_EQ(view->width(), 451);
    EXPECT_EQ(page().addButton()->x(), 115);
    EXPECT_EQ(page().portfolioChooser()->x(), 174);
    EXPECT_EQ(view->height(), form.pageTabs()->height() - 122);
    int columns = view->verticalHeader()->width();
    for (int c = 0; c < view->model()->columnCount(); ++c)
        columns += view->columnWidth(c);
    EXPECT_LE(columns, view->viewport()->width() + view->verticalHeader()->width());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "all ten columns fit";
    EXPECT_EQ(page().totalLabel()->y(), view->height() + 40);
    EXPECT_EQ(page().removeButton()->y(), view->height() + 65);
    // childAt() gives the topmost widget at a point, so this one point tells whether the pages or
    // the share list lie in front.
    const QPoint listCentre = form.shareList()->geometry().center();
    EXPECT_TRUE(form.pageTabs()->isAncestorOf(form.childAt(listCentre)))
        << "the wide pages lie over the share list";

    // Ctrl+Tab leaves the page and Ctrl+Shift+Tab comes back. The layout must still be narrow
    // after the return, not widen again.
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.pageTabs()->width(), 249);
    pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page().resizeButton()->text(), ">");
    EXPECT_EQ(form.pageTabs()->width(), 249);
    EXPECT_EQ(view->width(), 234);
    // The grid takes the page's height down to the commands, which stay on the page.
    EXPECT_EQ(page().removeButton()->y(), view->height() + 65);
    EXPECT_LE(page().removeButton()->geometry().bottom(), page().height());
    EXPECT_GE(page().removeButton()->geometry().bottom(), page().height() - 8);
    EXPECT_TRUE(form.shareList()->isAncestorOf(form.childAt(listCentre)));
}

TEST_F(PortfolioWindowTest, AddAndRemoveChangeTheGridTotalAndMarkThePortfolio) {
    writePortfolio("Growth", {{0, 10}});
    MainWindow& form = open();
    addHolding("CORP");
    ASSERT_EQ(grid().holdingCount(), 2);
    EXPECT_EQ(grid().field(2, F::PricePaid), "20");
    EXPECT_EQ(grid().field(2, F::NoHeld), "0");
    EXPECT_EQ(grid().field(2, F::DateOfPurchase),
              QDate::currentDate().toString("d/M/yyyy").toStdString());
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_TRUE(page().portfolioUndoButton()->isEnabled());
    EXPECT_EQ(page().portfolioView()->currentIndex().row(), 1) << "the new holding is current";

    // Remove acts on the current holding, here the CORP just added. ACME is then current, so a
    // second click empties the portfolio.
    QTest::mouseClick(page().removeButton(), Qt::LeftButton);
    ASSERT_EQ(grid().holdingCount(), 1);
    EXPECT_EQ(grid().field(1, F::NameOfShare), "ACME     ");
    QTest::mouseClick(page().removeButton(), Qt::LeftButton);
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_FALSE(page().removeButton()->isEnabled());
    EXPECT_EQ(page().totalLabel()->text(), QString::fromUtf8("Total value: £0 (0% profit)"));
}

TEST_F(PortfolioWindowTest, ADelistedShareIsRefusedAndItsDeletionTakesOnlyItsFirstHolding) {
    // Share numbers now refer to this store, so the portfolio reads GONE 1, ACME 2, GONE 3. After
    // the deletion ACME 2 and GONE 3 remain, in that order.
    store = testing::makeStore({"GONE", "ACME"}, 1);
    EXPECT_TRUE(savePricesFile(folder.path(), store));
    writePortfolio("Growth", {{0, 1}, {1, 2}, {0, 3}});
    MainWindow& form = open();
    form.document().selectShare("GONE     ", false);
    QTest::mouseClick(page().addButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.messages,
              QStringList{"You cannot add this share because it has been delisted."});
    EXPECT_EQ(grid().holdingCount(), 3);

    ShareList* delisted = form.delistedPage()->delistedList();
    form.pageTabs()->setCurrentIndex(2);
    QTest::mouseClick(delisted->viewport(), Qt::LeftButton, {}, delisted->rowRect(0).center());
    QTest::mouseClick(form.delistedPage()->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(grid().holdingCount(), 2);
    EXPECT_EQ(grid().field(1, F::NameOfShare), "ACME     ");
    EXPECT_EQ(grid().field(2, F::NoHeld), "3");
    EXPECT_TRUE(form.state().portfolioModified);
}

TEST_F(PortfolioWindowTest, HintModeOnThePageButtonsShowsHelpAndDoesNothingElse) {
    writePortfolio("Growth", {{0, 1}});
    MainWindow& form = open();
    std::vector<int> topics;
    QObject::connect(&form.hintMode(), &HintMode::helpShown,
                     [&](int topic, QWidget*, bool) { topics.push_back(topic); });
    form.hintButton()->setChecked(true);
    QTest::mouseClick(page().removeButton(), Qt::LeftButton);
    QTest::mouseClick(page().resizeButton(), Qt::LeftButton);
    // This point lies on the bare page, clear of the buttons, so the page's own topic 390 follows
    // 410 for Remove and 407 for the resize button.
    QTest::mouseClick(&page(), Qt::LeftButton, {}, QPoint(230, 2));
    form.hintButton()->setChecked(false);
    EXPECT_EQ(topics, (std::vector<int>{410, 407, 390}));
    EXPECT_EQ(grid().holdingCount(), 1);
    EXPECT_EQ(page().resizeButton()->text(), ">");
}

} // namespace
} // namespace sv
