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
    TForm1& form = open();
    QApplication::setActiveWindow(&form);
    const AverageSettings onAverages = form.state().averages;
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(form.PageControl2()->currentPage(), form.backtestSheet());
    EXPECT_EQ(form.state().averages.averageDays1, 1);
    EXPECT_EQ(form.state().averages.averageDays2, 5);

    QSpinBox* second = form.backtestSheet()->spnTestAv2();
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, "12");
    EXPECT_EQ(form.state().averages.averageDays2, 12);

    QTest::keyClick(&form, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.state().averages.averageDays1, onAverages.averageDays1);
    EXPECT_EQ(form.state().averages.averageDays2, onAverages.averageDays2);
}

TEST_F(MainWindowTest, ABacktestOfTheSelectedShareWritesItsReport) {
    writePrices({"ACME", "BETA"});
    TForm1& form = open();
    form.PageControl2()->setCurrentIndex(5);
    QListWidget* list = form.lstAllShares();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(form.backtestSheet()->btnGetResults(), Qt::LeftButton);
    EXPECT_TRUE(form.backtestSheet()->Memo1()->toPlainText().contains("ACME")) << form.backtestSheet()->Memo1()->toPlainText().toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty());
}

} // namespace
} // namespace sv
