/*
 * Drives the backtest page through the main window with simulated keys and clicks. One test
 * follows the average lengths in the window's state while the page is shown, edited and left; the
 * other runs a backtest and looks for the share's name in the report. Both write their price file
 * before opening the window, which loads it.
 */
#include "backtest/ui/backtest_page.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::MainWindowTest;

TEST_F(MainWindowTest, TheBacktestPageLendsTheGraphItsLengthsWhileItIsOnShow) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    QApplication::setActiveWindow(&form);
    // A copy, not a reference, so the last two checks still compare with the lengths from before
    // the page change.
    const AverageSettings onAverages = form.state().averages;
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(form.pageTabs()->currentPage(), form.backtestPage());
    EXPECT_EQ(form.state().averages.averageDays1, 1);
    EXPECT_EQ(form.state().averages.averageDays2, 5);

    QSpinBox* second = form.backtestPage()->testAverage2Spin();
    second->setFocus();
    // With the 5 selected, the typed 12 replaces it instead of joining it.
    second->selectAll();
    QTest::keyClicks(second, "12");
    EXPECT_EQ(form.state().averages.averageDays2, 12);

    QTest::keyClick(&form, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.state().averages.averageDays1, onAverages.averageDays1);
    EXPECT_EQ(form.state().averages.averageDays2, onAverages.averageDays2);
}

TEST_F(MainWindowTest, ABacktestOfTheSelectedShareWritesItsReport) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    form.pageTabs()->setCurrentIndex(5);
    ShareList* list = form.shareList();
    // Row 0 is the category average, so row 1 is ACME.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    QTest::mouseClick(form.backtestPage()->getResultsButton(), Qt::LeftButton);
    EXPECT_TRUE(form.backtestPage()->resultsPane()->toPlainText().contains("ACME"))
        << form.backtestPage()->resultsPane()->toPlainText().toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty());
}

} // namespace
} // namespace sv
