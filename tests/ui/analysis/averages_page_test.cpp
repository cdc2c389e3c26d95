#include "analysis/analysis_fixture.h"
#include "analysis/ui/averages_page.h"
#include "fake_window.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::FakeWindow;
using testing::rowEndingWith;
using testing::typeInto;

class AveragesPageTest : public ::testing::Test {
  protected:
    AveragesPageTest() {
        state.store = testing::storeOf(
            {
                {"OLD", rowEndingWith({10, 10, 10, 12, 12}, 10)}, // delisted
                {"UP", rowEndingWith({10, 10, 10, 12, 12}, 10)},
                {"flat", rowEndingWith({}, 10)},
                {"Down", rowEndingWith({12, 12, 12, 10, 10}, 12)},
            },
            1);
        state.averages = {3, 5, true};
        window.readAverages = [this] {
            const AverageSettings read = page.averagesFromControls();
            state.averages.averageDays1 = read.averageDays1;
            state.averages.averageDays2 = read.averageDays2;
        };
        page.chkRecentCrossing->setChecked(false);
    }

    ProgramState state;
    FakeWindow window{state};
    AveragesPage page{state, window};
};

TEST_F(AveragesPageTest, StartsWithTheDesignDefaults) {
    AveragesPage fresh(state, window);
    EXPECT_EQ(fresh.objectName(), "averagesSheet");
    EXPECT_EQ(fresh.spnAverage1->value(), 28);
    EXPECT_EQ(fresh.spnAverage2->value(), 87);
    EXPECT_EQ(fresh.spnAverage1->maximum(), 499);
    EXPECT_EQ(fresh.spnCrossing->maximum(), 99);
    EXPECT_EQ(fresh.spnCrossing->value(), 1);
    EXPECT_TRUE(fresh.optSimple->isChecked());
    EXPECT_TRUE(fresh.chkRecentCrossing->isChecked());
    EXPECT_FALSE(fresh.chkRising->isChecked());
    EXPECT_EQ(fresh.lblCrossing->text(), "market day");
    EXPECT_EQ(fresh.lblMovingUp->text(), "Above (0)");
    EXPECT_EQ(fresh.lblMovingDown->text(), "Below (0)");
    EXPECT_EQ(fresh.findChild<QListWidget*>("lstMovingUp"), fresh.lstMovingUp);
    EXPECT_EQ(fresh.chkRising->toolTip(),
              "Tick to list in the Above list only shares whose averages are both rising");
    const AverageSettings read = fresh.averagesFromControls();
    EXPECT_EQ(read.averageDays1, 28);
    EXPECT_EQ(read.averageDays2, 87);
    EXPECT_TRUE(read.simpleAverages);
}

TEST_F(AveragesPageTest, ListsFileLiveSharesByRelationWithCountedLabels) {
    page.populateUpDownLists();
    EXPECT_EQ(testing::itemTexts(page.lstMovingUp), QStringList{"UP       "});
    EXPECT_EQ(testing::itemTexts(page.lstMovingDown), (QStringList{"Down     ", "flat     "}));
    EXPECT_EQ(page.lblMovingUp->text(), "Above (1)");
    EXPECT_EQ(page.lblMovingDown->text(), "Below (2)");

    state.averages = {30, 30, true};
    page.populateUpDownLists();
    EXPECT_EQ(page.lstMovingUp->count() + page.lstMovingDown->count(), 0);
    EXPECT_EQ(page.lblMovingUp->text(), "Above (0)");
    EXPECT_EQ(page.lblMovingDown->text(), "Below (0)");
}

TEST_F(AveragesPageTest, SpinEditsActOnlyOnWholeNumbersInRange) {
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    for (const char* text : {"", "0", "500", "x", "2.5", "-3"}) {
        typeInto(page.spnAverage1, text);
        typeInto(page.spnAverage2, text);
    }
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_TRUE(window.spinValueCalls.empty());

    {
        const QSignalBlocker quiet(page.spnAverage1); // as when settings are restored
        page.spnAverage1->setValue(40);
    }
    EXPECT_EQ(rebuilt.count(), 0);

    typeInto(page.spnAverage1, "5");
    typeInto(page.spnAverage2, "3");
    EXPECT_EQ(window.spinValueCalls, (std::vector<bool>{true, true}));
    EXPECT_EQ(window.graphs, 2);
    EXPECT_EQ(rebuilt.count(), 2);
    EXPECT_EQ(state.averages.averageDays1, 3) << "lengths typed in the wrong order are swapped";
    EXPECT_EQ(state.averages.averageDays2, 5);
    EXPECT_EQ(page.spnAverage1->text(), "5") << "the spin edits keep what was typed";
    EXPECT_EQ(page.lblMovingUp->text(), "Above (1)");
}

TEST_F(AveragesPageTest, CrossingLabelFollowsTheTypedText) {
    page.chkRecentCrossing->setChecked(true);
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    const struct {
        const char* text;
        const char* label;
        int rebuilds;
    } cases[] = {
        {"01", "market days", 1}, {"1", "market day", 2},    {"5", "market days", 3},
        {"0", "market days", 3},  {"100", "market days", 3}, {"1", "market day", 4},
        {"", "market day", 4},    {"abc", "market day", 4},
    };
    for (const auto& c : cases) {
        typeInto(page.spnCrossing, c.text);
        EXPECT_EQ(page.lblCrossing->text(), c.label) << c.text;
        EXPECT_EQ(rebuilt.count(), c.rebuilds) << c.text;
    }
    page.chkRecentCrossing->setChecked(false);
    typeInto(page.spnCrossing, "7");
    EXPECT_EQ(page.lblCrossing->text(), "market days");
    EXPECT_EQ(rebuilt.count(), 4) << "without the crossing filter the lists do not change";
}

TEST_F(AveragesPageTest, HintModeKeepsTheTickButSkipsTheRebuild) {
    QSignalSpy rebuilt(&page, &AveragesPage::upDownListsPopulated);
    window.hintMode = true;
    QTest::mouseClick(page.chkRising, Qt::LeftButton);
    QTest::mouseClick(page.optExp, Qt::LeftButton);
    EXPECT_TRUE(page.chkRising->isChecked());
    EXPECT_TRUE(page.optExp->isChecked());
    EXPECT_TRUE(state.averages.simpleAverages);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(window.hinted, (std::vector<QWidget*>{page.chkRising, page.optExp}));

    window.hintMode = false;
    QTest::mouseClick(page.optSimple, Qt::LeftButton);
    QTest::mouseClick(page.optExp, Qt::LeftButton);
    EXPECT_FALSE(state.averages.simpleAverages);
    EXPECT_EQ(rebuilt.count(), 2);
}

TEST_F(AveragesPageTest, DirectionFiltersThinOnlyTheirOwnList) {
    page.populateUpDownLists();
    const QStringList below = testing::itemTexts(page.lstMovingDown);
    page.chkRising->setChecked(true);
    page.chkRisingClick(page.chkRising);
    EXPECT_EQ(testing::itemTexts(page.lstMovingDown), below);
}

TEST_F(AveragesPageTest, ClickSelectsTheShareAndClearsTheSiblingList) {
    page.show();
    page.populateUpDownLists();
    page.lstMovingDown->setCurrentRow(1);
    testing::clickItem(page.lstMovingUp, 0);
    EXPECT_EQ(window.rightControls, QStringList{"UP       "});
    EXPECT_TRUE(page.lstMovingDown->selectedItems().isEmpty());

    state.selectedShareName = nameSlot("FLAT");
    page.autoSelectAverageItem();
    EXPECT_EQ(page.lstMovingDown->currentRow(), 1) << "found without regard to case";
    EXPECT_TRUE(page.lstMovingUp->selectedItems().isEmpty());
}

TEST_F(AveragesPageTest, ResizeFollowsThePageHeight) {
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.lstMovingUp->height(), 140);
    EXPECT_EQ(page.lstMovingDown->height(), 140);
    EXPECT_EQ(page.chkRising->y(), 247);
    EXPECT_EQ(page.chkFalling->y(), 247);
    EXPECT_EQ(page.lstMovingUp->y(), 104);
}

} // namespace
} // namespace sv
