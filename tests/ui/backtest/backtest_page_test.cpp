// The Backtest page as the user drives it: its controls, the lengths it lends the graph while
// it is on show, and Start on a share, on every share in scope (with Cancel) and on a Yahoo
// file.
#include "support/page_harness.h"
#include "backtest/all_shares_run.h"
#include "backtest/backtest_run.h"
#include "backtest/ui/backtest_page.h"
#include "backtest_page_fixture.h"
#include "support/fake_prompts.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::BacktestPageTest;
using testing::linesOf;
using testing::typeOver;

TEST_F(BacktestPageTest, StartsWithTheDesignDefaults) {
    EXPECT_EQ(page.objectName(), "backtestSheet");
    EXPECT_EQ(page.spnTestAv1()->value(), 1);
    EXPECT_EQ(page.spnTestAv2()->value(), 5);
    EXPECT_EQ(page.spnTestAv2()->maximum(), 499);
    EXPECT_TRUE(page.optTestSimple()->isChecked());
    EXPECT_EQ(page.spnMargin()->value(), 250);
    EXPECT_EQ(page.spnMaxBet()->value(), 500);
    EXPECT_EQ(page.lstShortLong()->currentText(), "long & short");
    EXPECT_EQ(page.lstBacktestType()->currentText(), "Use specified settings");
    EXPECT_EQ(page.lstBacktestType()->count(), 3);
    EXPECT_TRUE(page.btnGetResults()->isEnabled());
    EXPECT_TRUE(page.Memo1()->isReadOnly());
    EXPECT_TRUE(page.Memo1()->toPlainText().isEmpty());
    const struct {
        QWidget* control;
        const char* name;
        QString text;
        QString hint;
    } controls[] = {
        {page.chkBuyParallel(), "chkBuyParallel", "&Buy only when both averages are rising",
         "Tick to allow buying only when both averages are rising"},
        {page.chkSellParallel(), "chkSellParallel", "Se&ll only when both averages are falling",
         "Tick to allow selling only when both averages are falling"},
        {page.chkSpreadBet(), "chkSpreadBet", "Spread bet with IMR", ""},
        {page.btnGetResults(), "btnGetResults", "S&tart",
         "Starts a backtest using the current settings"},
        {page.chkClearResults(), "chkClearResults", "Clear last results",
         "Tick to clear the previous results with each new backtest"},
        {page.chkUseYahoo(), "chkUseYahoo", "Use &Yahoo data",
         "Tick to use a csv prices file downloaded from the Yahoo website"},
        {page.optTestExp(), "optTestExp", "E&xponential",
         "Click to use exponential moving averages"},
        {page.spnMargin(), "spnMargin", "",
         "The Initial Margin Requirement, which is the initial stake required for a bet"},
        {page.spnMaxBet(), "spnMaxBet", "", "The maximum size of bet allowed per point"},
        {page.Memo1(), "Memo1", "", "Displays the results of each backtest"},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(page.findChild<QWidget*>(c.name), c.control) << c.name;
        if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.text) << c.name;
        }
        EXPECT_EQ(c.control->toolTip(), c.hint) << c.name;
    }
}

TEST_F(BacktestPageTest, ItsLengthsAndKindAreTheGraphsOnlyWhileItIsOnShow) {
    typeOver(page.spnTestAv1(), "30");
    typeOver(page.spnTestAv2(), "10");
    QTest::mouseClick(page.optTestExp(), Qt::LeftButton);
    AverageSettings shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, 10); // ordered
    EXPECT_EQ(shared.averageDays2, 30);
    EXPECT_FALSE(shared.simpleAverages);

    // Behind another page the controls still act on Start, but leave the graph alone.
    QStackedWidget pages;
    pages.addWidget(new QWidget);
    pages.addWidget(&page);
    pages.show();
    typeOver(page.spnTestAv2(), "30");
    QTest::mouseClick(page.optTestSimple(), Qt::LeftButton);
    EXPECT_FALSE(page.btnGetResults()->isEnabled());
    shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, 10);
    EXPECT_EQ(shared.averageDays2, 30);
    EXPECT_FALSE(shared.simpleAverages);
    // What the window calls when the page comes on show.
    page.changeSpinValues();
    shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, 30);
    EXPECT_TRUE(shared.simpleAverages);
    pages.removeWidget(&page);
    page.setParent(nullptr);
}

TEST_F(BacktestPageTest, StartRunsOnlyWithTwoDifferentLengths) {
    const struct {
        const char* first;
        const char* second;
        bool enabled;
    } cases[] = {{"5", "5", false}, {"7", "5", true}, {"5", "5", false}, {"", "5", true},
                 {"1", "5", true}, {"1", "1", false}};
    for (const auto& c : cases) {
        typeOver(page.spnTestAv1(), c.first);
        typeOver(page.spnTestAv2(), c.second);
        EXPECT_EQ(page.btnGetResults()->isEnabled(), c.enabled) << c.first << "/" << c.second;
    }
}

TEST_F(BacktestPageTest, AShareIsTradedOverItsGraphAndReportedAsTheCoreWritesIt) {
    selectShare("ZIG");
    QTest::mouseClick(page.btnGetResults(), Qt::LeftButton);
    const BacktestRun expected =
        backtestShare(shareSubject(harness.document.store(), 0), page.settingsFromControls());
    EXPECT_EQ(memoLines(), linesOf(expected.lines));
    EXPECT_EQ(memoLines().front(),
              "Trading \"ZIG\" over the last 36 months, using single 5-day simple moving average.");
    EXPECT_TRUE(prompts.questions.isEmpty());

    // Reports accumulate unless the pane is to be cleared; spread bets show the pound sign.
    QTest::mouseClick(page.chkSpreadBet(), Qt::LeftButton);
    QTest::mouseClick(page.btnGetResults(), Qt::LeftButton);
    const BacktestRun spread =
        backtestShare(shareSubject(harness.document.store(), 0), page.settingsFromControls());
    EXPECT_EQ(memoLines(), linesOf(expected.lines) + linesOf(spread.lines));
    QTest::mouseClick(page.chkClearResults(), Qt::LeftButton);
    QTest::mouseClick(page.btnGetResults(), Qt::LeftButton);
    EXPECT_TRUE(memoLines().front().startsWith("Spread betting, long & short, \"ZIG\""));
    EXPECT_TRUE(page.Memo1()->toPlainText().contains("(\u00a31.00/pt)"));
    EXPECT_TRUE(page.Memo1()->toPlainText().contains("Total winnings: \u00a3"));
}

TEST_F(BacktestPageTest, SettingsARunRefusesAreExplainedAndLoseNothing) {
    selectShare("ZIG");
    QTest::mouseClick(page.btnGetResults(), Qt::LeftButton);
    const QString before = page.Memo1()->toPlainText();
    QTest::mouseClick(page.chkClearResults(), Qt::LeftButton);
    QTest::mouseClick(page.chkSpreadBet(), Qt::LeftButton);
    const struct {
        QSpinBox* spin;
        const char* text;
        QString error;
    } cases[] = {
        {page.spnMargin(), "0", "The initial margin requirement (IMR) must be at least \u00a31."},
        {page.spnMaxBet(), "0", "The maximum bet must be at least \u00a31 a point."},
    };
    for (const auto& c : cases) {
        typeOver(page.spnMargin(), "250");
        typeOver(page.spnMaxBet(), "500");
        typeOver(c.spin, c.text);
        prompts.errors.clear();
        QTest::mouseClick(page.btnGetResults(), Qt::LeftButton);
        EXPECT_EQ(prompts.errors, QStringList{c.error});
        EXPECT_EQ(page.Memo1()->toPlainText(), before);
    }
}

TEST_F(BacktestPageTest, InHintModeStartShowsHelpAndRunsNothing) {
    harness.hintMode = true;
    QTest::mouseClick(page.btnGetResults(), Qt::LeftButton);
    QTest::mouseClick(page.chkSpreadBet(), Qt::LeftButton);
    QTest::mouseClick(page.optTestExp(), Qt::LeftButton);
    EXPECT_EQ(harness.hintedTopics, (std::vector<int>{520, 520, 520}));
    EXPECT_TRUE(page.Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(prompts.questions.isEmpty());
    // The tick and the option still move; the kind of average is not chosen.
    EXPECT_TRUE(page.chkSpreadBet()->isChecked());
    EXPECT_TRUE(page.optTestExp()->isChecked());
    EXPECT_TRUE(page.averagesFromControls().simpleAverages);
}

TEST_F(BacktestPageTest, ResultsPaneTakesThePageHeightLeftUnderTheControls) {
    page.resize(241, 600);
    for (int height : {415, 600}) {
        page.resizeForPageHeight(height);
        EXPECT_EQ(page.Memo1()->geometry(), QRect(3, 215, 235, height - 219)) << height;
        EXPECT_FALSE(page.scroller()->verticalScrollBar()->isVisible());
    }
    // Too short for the controls and a few lines of results: the page scrolls, and the
    // results keep their lines.
    page.resizeForPageHeight(200);
    EXPECT_GE(page.Memo1()->height(), 5 * page.Memo1()->fontMetrics().lineSpacing());
    QScrollBar* scroll = page.scroller()->verticalScrollBar();
    ASSERT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->maximum(), page.Memo1()->geometry().bottom() + 5 - 200);
    EXPECT_LE(page.Memo1()->geometry().right(), page.scroller()->viewport()->width());
}

} // namespace
} // namespace sv
