#include "support/analysis_fixture.h"
#include "analysis/crossovers.h"
#include "analysis/ui/averages_page.h"
#include "support/page_harness.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

using testing::PageHarness;
using testing::rowEndingWith;
using testing::shownItems;
using testing::typeOver;

// At 3 and 5 days DIP stands above; at 4 and 5 its simple averages stand below while its
// exponential ones stay above, so the kind in use shows in the lists.
PriceStore averagesMarket() {
    return testing::storeOf(
        {
            {"OLD", rowEndingWith({10, 10, 10, 12, 12}, 10)}, // delisted
            {"UP", rowEndingWith({10, 10, 10, 12, 12}, 10)},
            {"flat", rowEndingWith({}, 10)},
            {"Down", rowEndingWith({12, 12, 12, 10, 10}, 12)},
            {"DIP", rowEndingWith({2, 10, 10, 10}, 10)},
        },
        1);
}

class AveragesPageTest : public ::testing::Test {
  protected:
    AveragesPageTest() {
        page.show();
        harness.setStore(averagesMarket());
        QTest::mouseClick(page.chkRecentCrossing(), Qt::LeftButton);
        typeOver(page.spnAverage1(), "3");
        typeOver(page.spnAverage2(), "5");
        harness.averageChanges = 0;
    }

    PageHarness harness;
    AveragesPage page{harness.document};
};

TEST_F(AveragesPageTest, StartsWithTheDesignDefaults) {
    AveragesPage fresh(harness.document);
    EXPECT_EQ(fresh.objectName(), "averagesSheet");
    EXPECT_EQ(fresh.spnAverage1()->value(), 28);
    EXPECT_EQ(fresh.spnAverage2()->value(), 87);
    EXPECT_EQ(fresh.spnAverage1()->maximum(), 499);
    EXPECT_EQ(fresh.spnCrossing()->maximum(), 99);
    EXPECT_EQ(fresh.spnCrossing()->value(), 1);
    EXPECT_TRUE(fresh.optSimple()->isChecked());
    EXPECT_TRUE(fresh.chkRecentCrossing()->isChecked());
    EXPECT_FALSE(fresh.chkRising()->isChecked());
    EXPECT_EQ(fresh.lblCrossing()->text(), "market day");
    EXPECT_EQ(fresh.lblMovingUp()->text(), "Above (0)");
    EXPECT_EQ(fresh.lblMovingDown()->text(), "Below (0)");
    EXPECT_EQ(fresh.findChild<QListWidget*>("lstMovingUp"), fresh.lstMovingUp());
    EXPECT_EQ(fresh.chkRising()->toolTip(),
              "Tick to list in the Above list only shares whose averages are both rising");
    const AverageSettings read = fresh.averagesFromControls();
    EXPECT_EQ(read.averageDays1, 28);
    EXPECT_EQ(read.averageDays2, 87);
    EXPECT_TRUE(read.simpleAverages);
}

TEST_F(AveragesPageTest, ListsFileLiveSharesByRelationWithCountedLabels) {
    EXPECT_EQ(testing::itemTexts(page.lstMovingUp()), (QStringList{"DIP      ", "UP       "}));
    EXPECT_EQ(testing::itemTexts(page.lstMovingDown()), (QStringList{"Down     ", "flat     "}));
    EXPECT_EQ(page.lblMovingUp()->text(), "Above (2)");
    EXPECT_EQ(page.lblMovingDown()->text(), "Below (2)");
}

TEST_F(AveragesPageTest, ListsFollowTheDocument) {
    ProgramDocument& document = harness.document;
    document.setScope(ShareScope::NeverPenny); // every price here is under the threshold
    EXPECT_EQ(page.lstMovingUp()->count() + page.lstMovingDown()->count(), 0);
    EXPECT_EQ(page.lblMovingUp()->text(), "Above (0)");
    document.setScope(ShareScope::AllShares);
    EXPECT_EQ(page.lblMovingUp()->text(), "Above (2)");

    // Lengths set elsewhere (the Backtest page) rebuild the lists too.
    document.setAverages({30, 30, true});
    EXPECT_EQ(page.lstMovingUp()->count() + page.lstMovingDown()->count(), 0);
    EXPECT_EQ(page.lblMovingUp()->text(), "Above (0)");
    EXPECT_EQ(page.lblMovingDown()->text(), "Below (0)");
    document.setAverages({3, 5, true});

    ASSERT_TRUE(document.correctPrice(nameSlot("UP"), DayCount - 1, testing::cellOf(1)));
    EXPECT_EQ(shownItems(page.lstMovingUp()), QStringList{"DIP"});
    EXPECT_EQ(shownItems(page.lstMovingDown()), (QStringList{"Down", "flat", "UP"}));
}

TEST_F(AveragesPageTest, SpinEditsActOnlyOnWholeNumbersInRange) {
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    for (const char* text : {"0", "00", ""}) {
        typeOver(page.spnAverage1(), text);
        typeOver(page.spnAverage2(), text);
    }
    // Keys that cannot start a length are refused.
    for (const char* text : {"x", "-", "."}) {
        typeOver(page.spnAverage1(), text);
        EXPECT_EQ(page.spnAverage1()->text(), "") << text;
    }
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(harness.averageChanges, 0);

    {
        const QSignalBlocker quiet(page.spnAverage1()); // as when settings are restored
        page.spnAverage1()->setValue(40);
    }
    EXPECT_EQ(rebuilt.count(), 0);

    typeOver(page.spnAverage1(), "5");
    typeOver(page.spnAverage2(), "3");
    EXPECT_EQ(harness.averageChanges, 2);
    EXPECT_EQ(rebuilt.count(), 2);
    const AverageSettings& averages = harness.document.state().averages;
    EXPECT_EQ(averages.averageDays1, 3) << "lengths typed in the wrong order are swapped";
    EXPECT_EQ(averages.averageDays2, 5);
    EXPECT_EQ(page.spnAverage1()->text(), "5") << "the spin edits keep what was typed";
    EXPECT_EQ(page.lblMovingUp()->text(), "Above (2)");
}

TEST_F(AveragesPageTest, CrossingLabelFollowsTheTypedText) {
    QTest::mouseClick(page.chkRecentCrossing(), Qt::LeftButton);
    ASSERT_TRUE(page.chkRecentCrossing()->isChecked());
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    const struct {
        const char* typed;
        const char* label;
        int rebuilds;
    } cases[] = {
        {"01", "market days", 1}, {"1", "market day", 2}, {"5", "market days", 3},
        {"0", "market days", 3},  {"", "market days", 3}, {"1", "market day", 4},
        {"x", "market day", 4}, // refused: the text stays "1"
    };
    for (const auto& c : cases) {
        typeOver(page.spnCrossing(), c.typed);
        EXPECT_EQ(page.lblCrossing()->text(), c.label) << c.typed;
        EXPECT_EQ(rebuilt.count(), c.rebuilds) << c.typed;
    }
    EXPECT_EQ(page.spnCrossing()->text(), "1");

    QTest::mouseClick(page.chkRecentCrossing(), Qt::LeftButton);
    EXPECT_EQ(rebuilt.count(), 5);
    typeOver(page.spnCrossing(), "7");
    EXPECT_EQ(page.lblCrossing()->text(), "market days");
    EXPECT_EQ(rebuilt.count(), 5) << "without the crossing filter the lists do not change";
}

TEST_F(AveragesPageTest, HintModeKeepsTheTickButSkipsTheRebuild) {
    harness.watchHints(&page);
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    harness.hintMode = true;
    QTest::mouseClick(page.chkRising(), Qt::LeftButton);
    QTest::mouseClick(page.optExp(), Qt::LeftButton);
    EXPECT_TRUE(page.chkRising()->isChecked());
    EXPECT_TRUE(page.optExp()->isChecked());
    EXPECT_TRUE(harness.document.state().averages.simpleAverages);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(harness.averageChanges, 0);
    EXPECT_EQ(harness.hinted, (std::vector<QWidget*>{page.chkRising(), page.optExp()}));

    harness.hintMode = false;
    QTest::mouseClick(page.optSimple(), Qt::LeftButton);
    QTest::mouseClick(page.optExp(), Qt::LeftButton);
    EXPECT_FALSE(harness.document.state().averages.simpleAverages);
    EXPECT_EQ(harness.averageChanges, 1) << "Simple was the kind in use already";
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(harness.hinted.size(), 2u);
}

TEST_F(AveragesPageTest, HintClickOnExponentialChoosesNothingForLaterLengths) {
    const CrossoverFilters noFilter{false, 1, false, false};
    const CrossoverRows exponential = populateUpDownRows(
        harness.document.store(), harness.document.state().scope, {4, 5, false}, noFilter);
    const std::vector<std::string> expAbove =
        testing::namesOf(harness.document.store(), exponential.above);
    ASSERT_NE(std::find(expAbove.begin(), expAbove.end(), "DIP"), expAbove.end())
        << "the fixture must tell the kinds apart";

    harness.watchHints(&page);
    const QStringList above = shownItems(page.lstMovingUp());
    harness.hintMode = true;
    QTest::mouseClick(page.optExp(), Qt::LeftButton);
    harness.hintMode = false;
    EXPECT_TRUE(page.optExp()->isChecked());
    EXPECT_TRUE(harness.document.state().averages.simpleAverages);
    EXPECT_EQ(shownItems(page.lstMovingUp()), above);

    typeOver(page.spnAverage1(), "4");
    const AverageSettings& averages = harness.document.state().averages;
    EXPECT_EQ(averages.averageDays1, 4);
    EXPECT_EQ(averages.averageDays2, 5);
    EXPECT_TRUE(averages.simpleAverages) << "the hint-mode click chose nothing";
    EXPECT_EQ(shownItems(page.lstMovingUp()), QStringList{"UP"});
    EXPECT_EQ(shownItems(page.lstMovingDown()), (QStringList{"DIP", "Down", "flat"}));
}

TEST_F(AveragesPageTest, DirectionFiltersThinOnlyTheirOwnList) {
    const QStringList above = shownItems(page.lstMovingUp());
    const QStringList below = shownItems(page.lstMovingDown());
    QTest::mouseClick(page.chkRising(), Qt::LeftButton);
    EXPECT_EQ(shownItems(page.lstMovingUp()), QStringList{"UP"}) << "DIP's upper average is level";
    EXPECT_EQ(shownItems(page.lstMovingDown()), below);

    QTest::mouseClick(page.chkRising(), Qt::LeftButton);
    QTest::mouseClick(page.chkFalling(), Qt::LeftButton);
    EXPECT_EQ(shownItems(page.lstMovingUp()), above);
}

TEST_F(AveragesPageTest, ClickSelectsTheShareAndClearsTheSiblingList) {
    testing::clickItem(page.lstMovingDown(), 1);
    testing::clickItem(page.lstMovingUp(), 0);
    EXPECT_EQ(harness.rightControls, (QStringList{"flat     ", "DIP      "}));
    EXPECT_TRUE(page.lstMovingDown()->selectedItems().isEmpty());

    // A pick in the share list is followed while the page is on show, without regard to case.
    harness.document.selectShare(nameSlot("FLAT"), true);
    EXPECT_EQ(page.lstMovingDown()->currentRow(), 1);
    EXPECT_TRUE(page.lstMovingUp()->selectedItems().isEmpty());

    // A pick in another page's list is not.
    harness.document.selectShare(nameSlot("UP"), false);
    EXPECT_EQ(page.lstMovingDown()->currentRow(), 1);
    EXPECT_EQ(page.lstMovingUp()->currentRow(), -1);

    // A hidden page catches up when it is shown again.
    page.hide();
    harness.document.selectShare(nameSlot("Down"), true);
    EXPECT_EQ(page.lstMovingDown()->currentRow(), 1);
    page.show();
    EXPECT_EQ(page.lstMovingDown()->currentRow(), 0);
}

TEST_F(AveragesPageTest, ResizeFollowsThePageHeight) {
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.lstMovingUp()->height(), 140);
    EXPECT_EQ(page.lstMovingDown()->height(), 140);
    EXPECT_EQ(page.chkRising()->y(), 247);
    EXPECT_EQ(page.chkFalling()->y(), 247);
    EXPECT_EQ(page.lstMovingUp()->y(), 104);
}

} // namespace
} // namespace sv
