/*
 * Drives the moving-averages page with simulated clicks and typing, and checks its two lists, its
 * labels and the document behind it. The fixture loads a small market whose averages can be worked
 * out by hand and sets lengths of 3 and 5 days with the crossing filter off. From there, edits on
 * the page must reach the document, and changes made to the document must come back as rebuilt
 * lists. Signal spies and the harness's counters tell a real rebuild or change from an edit that
 * should have no effect.
 */
#include "analysis/crossovers.h"
#include "analysis/ui/averages_page.h"
#include "support/analysis_fixture.h"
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
    // UP's last three prices average 34 / 3 = 11.33 and its last five 54 / 5 = 10.8, so the
    // shorter average stands above. Down mirrors it with 10.67 against 11.2. DIP's last three
    // average 10, but its last four only 32 / 4 = 8, because the price of 2 enters the window. OLD
    // has the same prices as UP, so it would show up in a list if delisted shares were let in.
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

// Tests start with a visible page, the market above, simple averages of 3 and 5 days and no
// crossing filter.
class AveragesPageTest : public ::testing::Test {
  protected:
    AveragesPageTest() {
        page.show();
        harness.setStore(averagesMarket());
        // The box starts ticked, so this click clears it. With it ticked the lists would be
        // limited to recent crossings, and the tests expect shares by their relation alone.
        QTest::mouseClick(page.recentCrossingCheck(), Qt::LeftButton);
        typeOver(page.average1Spin(), "3");
        typeOver(page.average2Spin(), "5");
        // Typing the two lengths above changes the averages as well; the reset lets tests count
        // from zero.
        harness.averageChanges = 0;
    }

    // The harness must be declared before the page: the page is built on its document, and members
    // are destroyed in reverse order, so the page goes first.
    PageHarness harness;
    AveragesPage page{harness.document};
};

TEST_F(AveragesPageTest, StartsWithTheDesignDefaults) {
    // The second page shares a document whose lengths are already 3 and 5, yet it shows 28 and 87.
    // Its controls start from their own defaults and do not read the document.
    AveragesPage fresh(harness.document);
    EXPECT_EQ(fresh.objectName(), "averagesPage");
    EXPECT_EQ(fresh.average1Spin()->value(), 28);
    EXPECT_EQ(fresh.average2Spin()->value(), 87);
    EXPECT_EQ(fresh.average1Spin()->maximum(), 499);
    EXPECT_EQ(fresh.crossingSpin()->maximum(), 99);
    EXPECT_EQ(fresh.crossingSpin()->value(), 1);
    EXPECT_TRUE(fresh.simpleRadio()->isChecked());
    EXPECT_TRUE(fresh.recentCrossingCheck()->isChecked());
    EXPECT_FALSE(fresh.risingCheck()->isChecked());
    EXPECT_EQ(fresh.crossingLabel()->text(), "market day");
    EXPECT_EQ(fresh.movingUpLabel()->text(), "Above (0)");
    EXPECT_EQ(fresh.movingDownLabel()->text(), "Below (0)");
    EXPECT_EQ(fresh.findChild<ShareList*>("movingUpList"), fresh.movingUpList());
    EXPECT_EQ(fresh.risingCheck()->toolTip(),
              "Tick to list in the Above list only shares whose averages are both rising");
    const AverageSettings read = fresh.averagesFromControls();
    EXPECT_EQ(read.averageDays1, 28);
    EXPECT_EQ(read.averageDays2, 87);
    EXPECT_TRUE(read.simpleAverages);
}

TEST_F(AveragesPageTest, ListsFileLiveSharesByRelationWithCountedLabels) {
    // Items are sorted without regard to case and not kept in store order, which would put UP
    // before DIP. They keep the padding to nine characters. The averages of flat are equal, and a
    // tie counts as Below.
    EXPECT_EQ(testing::itemTexts(page.movingUpList()), (QStringList{"DIP      ", "UP       "}));
    EXPECT_EQ(testing::itemTexts(page.movingDownList()), (QStringList{"Down     ", "flat     "}));
    EXPECT_EQ(page.movingUpLabel()->text(), "Above (2)");
    EXPECT_EQ(page.movingDownLabel()->text(), "Below (2)");
}

TEST_F(AveragesPageTest, ListsFollowTheDocument) {
    ProgramDocument& document = harness.document;
    document.setScope(ShareScope::NeverPenny); // every price here is under the threshold
    EXPECT_EQ(page.movingUpList()->count() + page.movingDownList()->count(), 0);
    EXPECT_EQ(page.movingUpLabel()->text(), "Above (0)");
    document.setScope(ShareScope::AllShares);
    EXPECT_EQ(page.movingUpLabel()->text(), "Above (2)");

    // Lengths set elsewhere (the Backtest page) rebuild the lists too.
    document.setAverages({30, 30, true});
    // Equal lengths empty both lists. They are not treated as a tie between averages, which would
    // put the shares in Below as it does flat.
    EXPECT_EQ(page.movingUpList()->count() + page.movingDownList()->count(), 0);
    EXPECT_EQ(page.movingUpLabel()->text(), "Above (0)");
    EXPECT_EQ(page.movingDownLabel()->text(), "Below (0)");
    document.setAverages({3, 5, true});

    // With a last price of 1, UP's averages become 23 / 3 = 7.67 and 43 / 5 = 8.6, so the share
    // must move from Above to Below.
    ASSERT_TRUE(document.correctPrice(nameSlot("UP"), DayCount - 1, testing::cellOf(1)));
    EXPECT_EQ(shownItems(page.movingUpList()), QStringList{"DIP"});
    EXPECT_EQ(shownItems(page.movingDownList()), (QStringList{"Down", "flat", "UP"}));
}

TEST_F(AveragesPageTest, SpinEditsActOnlyOnWholeNumbersInRange) {
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    for (const char* text : {"0", "00", ""}) {
        typeOver(page.average1Spin(), text);
        typeOver(page.average2Spin(), text);
    }
    // Keys that cannot start a length are refused.
    for (const char* text : {"x", "-", "."}) {
        typeOver(page.average1Spin(), text);
        // The loop before left the edit empty, and a refused key leaves the text as it was, so it
        // is still empty here.
        EXPECT_EQ(page.average1Spin()->text(), "") << text;
    }
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(harness.averageChanges, 0);

    {
        const QSignalBlocker quiet(page.average1Spin()); // as when settings are restored
        page.average1Spin()->setValue(40);
    }
    EXPECT_EQ(rebuilt.count(), 0);

    // The first edit now holds the longer length. The document stores the shorter one first, so
    // the lists come out as for 3 and 5 although the edits show 5 and 3.
    typeOver(page.average1Spin(), "5");
    typeOver(page.average2Spin(), "3");
    EXPECT_EQ(harness.averageChanges, 2);
    EXPECT_EQ(rebuilt.count(), 2);
    const AverageSettings& averages = harness.document.state().averages;
    EXPECT_EQ(averages.averageDays1, 3) << "lengths typed in the wrong order are swapped";
    EXPECT_EQ(averages.averageDays2, 5);
    EXPECT_EQ(page.average1Spin()->text(), "5") << "the spin edits keep what was typed";
    EXPECT_EQ(page.movingUpLabel()->text(), "Above (2)");
}

TEST_F(AveragesPageTest, CrossingLabelFollowsTheTypedText) {
    // The fixture cleared the filter, so this click ticks it again. The spy is created afterwards
    // and does not count the rebuild that the click causes.
    QTest::mouseClick(page.recentCrossingCheck(), Qt::LeftButton);
    ASSERT_TRUE(page.recentCrossingCheck()->isChecked());
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    // The rebuild figures are running totals. The label goes by the text and not the number: "01"
    // means one day but reads "market days". Going from "01" to "1" still rebuilds, while "0" and
    // an empty edit change the label only.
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
        typeOver(page.crossingSpin(), c.typed);
        EXPECT_EQ(page.crossingLabel()->text(), c.label) << c.typed;
        EXPECT_EQ(rebuilt.count(), c.rebuilds) << c.typed;
    }
    EXPECT_EQ(page.crossingSpin()->text(), "1");

    // Clearing the filter causes the fifth rebuild; after that the number of days has no influence
    // on the lists.
    QTest::mouseClick(page.recentCrossingCheck(), Qt::LeftButton);
    EXPECT_EQ(rebuilt.count(), 5);
    typeOver(page.crossingSpin(), "7");
    EXPECT_EQ(page.crossingLabel()->text(), "market days");
    EXPECT_EQ(rebuilt.count(), 5) << "without the crossing filter the lists do not change";
}

TEST_F(AveragesPageTest, HintModeKeepsTheTickButSkipsTheRebuild) {
    harness.watchHints(&page);
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    harness.hintMode = true;
    QTest::mouseClick(page.risingCheck(), Qt::LeftButton);
    QTest::mouseClick(page.exponentialRadio(), Qt::LeftButton);
    EXPECT_TRUE(page.risingCheck()->isChecked());
    EXPECT_TRUE(page.exponentialRadio()->isChecked());
    EXPECT_TRUE(harness.document.state().averages.simpleAverages);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(harness.averageChanges, 0);
    EXPECT_EQ(harness.hinted, (std::vector<QWidget*>{page.risingCheck(), page.exponentialRadio()}));

    harness.hintMode = false;
    // Exponential is still ticked from hint mode although the document uses simple averages. Going
    // through Simple first makes the second click a real change of button, and that one alone
    // reaches the document.
    QTest::mouseClick(page.simpleRadio(), Qt::LeftButton);
    QTest::mouseClick(page.exponentialRadio(), Qt::LeftButton);
    EXPECT_FALSE(harness.document.state().averages.simpleAverages);
    EXPECT_EQ(harness.averageChanges, 1) << "Simple was the kind in use already";
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(harness.hinted.size(), 2u);
}

TEST_F(AveragesPageTest, HintClickOnExponentialChoosesNothingForLaterLengths) {
    const CrossoverFilters noFilter{false, 1, false, false};
    // Works out the exponential lists directly, apart from the page, to prove that DIP would be in
    // Above if the hint-mode click had taken effect.
    const CrossoverRows exponential = populateUpDownRows(
        harness.document.store(), harness.document.state().scope, {4, 5, false}, noFilter);
    const std::vector<std::string> expAbove =
        testing::namesOf(harness.document.store(), exponential.above);
    ASSERT_NE(std::find(expAbove.begin(), expAbove.end(), "DIP"), expAbove.end())
        << "the fixture must tell the kinds apart";

    harness.watchHints(&page);
    const QStringList above = shownItems(page.movingUpList());
    harness.hintMode = true;
    QTest::mouseClick(page.exponentialRadio(), Qt::LeftButton);
    harness.hintMode = false;
    EXPECT_TRUE(page.exponentialRadio()->isChecked());
    EXPECT_TRUE(harness.document.state().averages.simpleAverages);
    EXPECT_EQ(shownItems(page.movingUpList()), above);

    // Typing a length sends new averages to the document, which is where a kind wrongly taken from
    // the ticked button would slip in. With simple averages DIP's four-day figure of 8 is under
    // its five-day one and it belongs in Below; UP stays above with 11 against 10.8.
    typeOver(page.average1Spin(), "4");
    const AverageSettings& averages = harness.document.state().averages;
    EXPECT_EQ(averages.averageDays1, 4);
    EXPECT_EQ(averages.averageDays2, 5);
    EXPECT_TRUE(averages.simpleAverages) << "the hint-mode click chose nothing";
    EXPECT_EQ(shownItems(page.movingUpList()), QStringList{"UP"});
    EXPECT_EQ(shownItems(page.movingDownList()), (QStringList{"DIP", "Down", "flat"}));
}

TEST_F(AveragesPageTest, DirectionFiltersThinOnlyTheirOwnList) {
    const QStringList above = shownItems(page.movingUpList());
    const QStringList below = shownItems(page.movingDownList());
    QTest::mouseClick(page.risingCheck(), Qt::LeftButton);
    EXPECT_EQ(shownItems(page.movingUpList()), QStringList{"UP"}) << "DIP's upper average is level";
    EXPECT_EQ(shownItems(page.movingDownList()), below);

    // Clears the rising filter again, so that the falling filter is tested alone against the full
    // Above list.
    QTest::mouseClick(page.risingCheck(), Qt::LeftButton);
    QTest::mouseClick(page.fallingCheck(), Qt::LeftButton);
    EXPECT_EQ(shownItems(page.movingUpList()), above);
}

TEST_F(AveragesPageTest, ClickSelectsTheShareAndClearsTheSiblingList) {
    // Below holds Down in row 0 and flat in row 1; Above holds DIP in row 0 and UP in row 1. The
    // row numbers in this test rest on that order.
    testing::clickItem(page.movingDownList(), 1);
    testing::clickItem(page.movingUpList(), 0);
    EXPECT_EQ(harness.rightControls, (QStringList{"flat     ", "DIP      "}));
    EXPECT_TRUE(page.movingDownList()->selectedRows().empty());

    // A pick in the share list is followed while the page is on show, without regard to case.
    harness.document.selectShare(nameSlot("FLAT"), true);
    EXPECT_EQ(page.movingDownList()->currentRow(), 1);
    EXPECT_TRUE(page.movingUpList()->selectedRows().empty());

    // A pick in another page's list is not.
    harness.document.selectShare(nameSlot("UP"), false);
    EXPECT_EQ(page.movingDownList()->currentRow(), 1);
    EXPECT_EQ(page.movingUpList()->currentRow(), -1);

    // A hidden page catches up when it is shown again.
    page.hide();
    harness.document.selectShare(nameSlot("Down"), true);
    EXPECT_EQ(page.movingDownList()->currentRow(), 1);
    page.show();
    // While hidden, the page kept flat in row 1; showing it moves the selection to Down in row 0.
    EXPECT_EQ(page.movingDownList()->currentRow(), 0);
}

TEST_F(AveragesPageTest, ResizeFollowsThePageHeight) {
    // The lists end at 104 + 140 = 244, so the tick boxes at 247 sit 3 pixels below them.
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.movingUpList()->height(), 140);
    EXPECT_EQ(page.movingDownList()->height(), 140);
    EXPECT_EQ(page.risingCheck()->y(), 247);
    EXPECT_EQ(page.fallingCheck()->y(), 247);
    EXPECT_EQ(page.movingUpList()->y(), 104);
}

} // namespace
} // namespace sv
