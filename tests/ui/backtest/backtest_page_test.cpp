// The Backtest page as the user drives it: its controls, the lengths it lends the graph while
// it is on show, and Start on a share, on every share in scope (with Cancel) and on a Yahoo
// file.
#include "backtest/all_shares_run.h"
#include "backtest/backtest_run.h"
#include "backtest/ui/backtest_page.h"
#include "backtest_page_fixture.h"
#include "support/fake_prompts.h"
#include "support/page_harness.h"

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

// Later tests lean on these defaults: lengths 1 and 5 differ, so Start is enabled without any
// typing, and a run from them reports a single 5-day simple average.
TEST_F(BacktestPageTest, StartsWithTheDesignDefaults) {
    EXPECT_EQ(page.objectName(), "backtestPage");
    EXPECT_EQ(page.testAverage1Spin()->value(), 1);
    EXPECT_EQ(page.testAverage2Spin()->value(), 5);
    EXPECT_EQ(page.testAverage2Spin()->maximum(), 499);
    EXPECT_TRUE(page.testSimpleRadio()->isChecked());
    EXPECT_EQ(page.marginSpin()->value(), 250);
    EXPECT_EQ(page.maxBetSpin()->value(), 500);
    EXPECT_EQ(page.shortLongBox()->currentText(), "long & short");
    EXPECT_EQ(page.backtestTypeBox()->currentText(), "Use specified settings");
    EXPECT_EQ(page.backtestTypeBox()->count(), 3);
    EXPECT_TRUE(page.getResultsButton()->isEnabled());
    EXPECT_TRUE(page.resultsPane()->isReadOnly());
    EXPECT_TRUE(page.resultsPane()->toPlainText().isEmpty());
    // Each row ties an accessor to the object name, caption and tooltip of its widget. An empty
    // hint is checked too: spreadBetCheck must have no tooltip.
    const struct {
        QWidget* control;
        const char* name;
        QString text;
        QString hint;
    } controls[] = {
        {page.buyParallelCheck(), "buyParallelCheck", "&Buy only when both averages are rising",
         "Tick to allow buying only when both averages are rising"},
        {page.sellParallelCheck(), "sellParallelCheck", "Se&ll only when both averages are falling",
         "Tick to allow selling only when both averages are falling"},
        {page.spreadBetCheck(), "spreadBetCheck", "Spread bet with IMR", ""},
        {page.getResultsButton(), "getResultsButton", "S&tart",
         "Starts a backtest using the current settings"},
        {page.clearResultsCheck(), "clearResultsCheck", "Clear last results",
         "Tick to clear the previous results with each new backtest"},
        {page.useYahooCheck(), "useYahooCheck", "Use &Yahoo data",
         "Tick to use a csv prices file downloaded from the Yahoo website"},
        {page.testExponentialRadio(), "testExponentialRadio", "E&xponential",
         "Click to use exponential moving averages"},
        {page.marginSpin(), "marginSpin", "",
         "The Initial Margin Requirement, which is the initial stake required for a bet"},
        {page.maxBetSpin(), "maxBetSpin", "", "The maximum size of bet allowed per point"},
        {page.resultsPane(), "resultsPane", "", "Displays the results of each backtest"},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(page.findChild<QWidget*>(c.name), c.control) << c.name;
        // Spin boxes and the results pane have no caption, so their empty text column is not
        // compared.
        if (auto* button = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.text) << c.name;
        }
        EXPECT_EQ(c.control->toolTip(), c.hint) << c.name;
    }
}

TEST_F(BacktestPageTest, ItsLengthsAndKindAreTheGraphsOnlyWhileItIsOnShow) {
    // The longer length goes into the first box on purpose: 30 and 10 must reach the document as
    // 10 and 30.
    typeOver(page.testAverage1Spin(), "30");
    typeOver(page.testAverage2Spin(), "10");
    QTest::mouseClick(page.testExponentialRadio(), Qt::LeftButton);
    // This is a copy of the document's settings, so it has to be read again after each step that
    // might change them.
    AverageSettings shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, 10); // ordered
    EXPECT_EQ(shared.averageDays2, 30);
    EXPECT_FALSE(shared.simpleAverages);

    // Behind another page the controls still act on Start, but leave the graph alone.
    QStackedWidget pages;
    // A stacked widget shows the first page added to it, so the blank widget goes in first and the
    // page under test ends up hidden behind it.
    pages.addWidget(new QWidget);
    pages.addWidget(&page);
    pages.show();
    typeOver(page.testAverage2Spin(), "30");
    QTest::mouseClick(page.testSimpleRadio(), Qt::LeftButton);
    // Both boxes now hold 30, which disables Start, while the document still has 10, 30 and
    // exponential from before.
    EXPECT_FALSE(page.getResultsButton()->isEnabled());
    shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, 10);
    EXPECT_EQ(shared.averageDays2, 30);
    EXPECT_FALSE(shared.simpleAverages);
    // What the window calls when the page comes on show.
    page.changeSpinValues();
    // With 30 in both boxes the shorter length moves from 10 to 30. The longer one was 30 already,
    // so checking it would show nothing.
    shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, 30);
    EXPECT_TRUE(shared.simpleAverages);
    // The page is a member of the fixture, but adding it made the stack its parent. Removing it
    // from the stack does not undo that, so the parent is cleared as well; otherwise the stack,
    // destroyed at the end of this test, would delete a page that the fixture destroys again.
    pages.removeWidget(&page);
    page.setParent(nullptr);
}

TEST_F(BacktestPageTest, StartRunsOnlyWithTwoDifferentLengths) {
    const struct {
        const char* first;
        const char* second;
        bool enabled;
    } cases[] = {{"5", "5", false}, {"7", "5", true}, {"5", "5", false},
                 {"", "5", true},   {"1", "5", true}, {"1", "1", false}};
    // The cases run on one page, each typed over what the last one left, so their order matters.
    // The empty first box follows 5/5 and must enable Start, which shows that it no longer counts
    // as the 5 typed before. 7/5 shows that the larger length may come first.
    for (const auto& c : cases) {
        typeOver(page.testAverage1Spin(), c.first);
        typeOver(page.testAverage2Spin(), c.second);
        EXPECT_EQ(page.getResultsButton()->isEnabled(), c.enabled) << c.first << "/" << c.second;
    }
}

TEST_F(BacktestPageTest, AShareIsTradedOverItsGraphAndReportedAsTheCoreWritesIt) {
    selectShare("ZIG");
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    // The expected report comes from the same core call, on row 0, where the fixture's market puts
    // ZIG, and with the settings still in the controls. The test thus checks what the page passes
    // on and shows, not the trading figures.
    const BacktestRun expected =
        backtestShare(shareSubject(harness.document.store(), 0), page.settingsFromControls());
    EXPECT_EQ(resultsLines(), linesOf(expected.lines));
    // A first length of 1 is reported as a single average, so the defaults 1 and 5 read as "single
    // 5-day".
    EXPECT_EQ(resultsLines().front(),
              "Trading \"ZIG\" over the last 36 months, using single 5-day simple moving average.");
    EXPECT_TRUE(prompts.questions.isEmpty());

    // Reports accumulate unless the pane is to be cleared; spread bets show the pound sign.
    QTest::mouseClick(page.spreadBetCheck(), Qt::LeftButton);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    // The settings are read again because they now include the spread bet tick; the first report's
    // settings would give different lines.
    const BacktestRun spread =
        backtestShare(shareSubject(harness.document.store(), 0), page.settingsFromControls());
    // The second report follows the first directly, with no blank line or heading between them.
    EXPECT_EQ(resultsLines(), linesOf(expected.lines) + linesOf(spread.lines));
    // Ticking the box is only half of it: the next Start clears the pane, and the new report's
    // opening line then comes first.
    QTest::mouseClick(page.clearResultsCheck(), Qt::LeftButton);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    EXPECT_TRUE(resultsLines().front().startsWith("Spread betting, long & short, \"ZIG\""));
    // The core writes its lines in code page 1252, so the pound sign appears correctly only if the
    // page converts them.
    EXPECT_TRUE(page.resultsPane()->toPlainText().contains("(\u00a31.00/pt)"));
    EXPECT_TRUE(page.resultsPane()->toPlainText().contains("Total winnings: \u00a3"));
}

TEST_F(BacktestPageTest, SettingsARunRefusesAreExplainedAndLoseNothing) {
    selectShare("ZIG");
    // This run leaves a report that could be lost. With the clear box ticked next, a page that
    // emptied the pane before checking the settings would fail the comparison with the saved text.
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    const QString before = page.resultsPane()->toPlainText();
    QTest::mouseClick(page.clearResultsCheck(), Qt::LeftButton);
    QTest::mouseClick(page.spreadBetCheck(), Qt::LeftButton);
    const struct {
        QSpinBox* spin;
        const char* text;
        QString error;
    } cases[] = {
        {page.marginSpin(), "0", "The initial margin requirement (IMR) must be at least \u00a31."},
        {page.maxBetSpin(), "0", "The maximum bet must be at least \u00a31 a point."},
    };
    for (const auto& c : cases) {
        // Both boxes go back to valid values first, so that one setting is wrong in each case.
        // Without this the margin of 0 from the first row would still stand when the maximum bet
        // is tried.
        typeOver(page.marginSpin(), "250");
        typeOver(page.maxBetSpin(), "500");
        typeOver(c.spin, c.text);
        prompts.errors.clear();
        QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
        EXPECT_EQ(prompts.errors, QStringList{c.error});
        EXPECT_EQ(page.resultsPane()->toPlainText(), before);
    }
}

TEST_F(BacktestPageTest, InHintModeStartShowsHelpAndRunsNothing) {
    harness.hintMode = true;
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    QTest::mouseClick(page.spreadBetCheck(), Qt::LeftButton);
    QTest::mouseClick(page.testExponentialRadio(), Qt::LeftButton);
    // Each of the three clicks asks for help once, on the same topic.
    EXPECT_EQ(harness.hintedTopics, (std::vector<int>{520, 520, 520}));
    EXPECT_TRUE(page.resultsPane()->toPlainText().isEmpty());
    EXPECT_TRUE(prompts.questions.isEmpty());
    // The tick and the option still move; the kind of average is not chosen.
    EXPECT_TRUE(page.spreadBetCheck()->isChecked());
    EXPECT_TRUE(page.testExponentialRadio()->isChecked());
    // The kind of average follows the choice made by a click, not the radio button's checked
    // state, so after a click in hint mode the two differ.
    EXPECT_TRUE(page.averagesFromControls().simpleAverages);
}

TEST_F(BacktestPageTest, ResultsPaneTakesThePageHeightLeftUnderTheControls) {
    page.resize(241, 600);
    for (int height : {415, 600}) {
        page.resizeForPageHeight(height);
        // The pane starts at 215 and ends 4 pixels above the page's bottom: at height 415 it is
        // 196 high and ends at 411. Its width of 235 leaves 3 pixels on either side of the 241.
        EXPECT_EQ(page.resultsPane()->geometry(), QRect(3, 215, 235, height - 219)) << height;
        EXPECT_FALSE(page.scroller()->verticalScrollBar()->isVisible());
    }
    // Too short for the controls and a few lines of results: the page scrolls, and the
    // results keep their lines.
    page.resizeForPageHeight(200);
    // At height 200 the formula above would give -19, so the minimum of five text lines decides
    // the height instead.
    EXPECT_GE(page.resultsPane()->height(), 5 * page.resultsPane()->fontMetrics().lineSpacing());
    QScrollBar* scroll = page.scroller()->verticalScrollBar();
    ASSERT_TRUE(scroll->isVisible());
    // A QRect's bottom is its last row, one less than top plus height, so the 5 is that one row
    // plus the margin of 4. A pane from 215 that is 80 high has its bottom at 294; the content is
    // then 299 high and scrolls by 99.
    EXPECT_EQ(scroll->maximum(), page.resultsPane()->geometry().bottom() + 5 - 200);
    // The scroll bar takes width from the view, so the pane has to narrow or its right edge would
    // be hidden.
    EXPECT_LE(page.resultsPane()->geometry().right(), page.scroller()->viewport()->width());
}

} // namespace
} // namespace sv
