#include "analysis/analysis_fixture.h"
#include "analysis/calendar_date.h"
#include "analysis/ui/movers_page.h"
#include "fake_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::FakeWindow;
using testing::rowEndingWith;

// Market days on consecutive calendar days up to 14 June 2024.
PriceStore dailyMarket(const std::vector<testing::NamedRow>& rows, int delisted = 0) {
    PriceStore store = testing::storeOf(rows, delisted);
    CalendarDate date{2024, 6, 14};
    for (int d = DayCount - 1; d >= 0; --d) {
        store.marketDates[d] = static_cast<PackedDate>(marketDateKey(date));
        date = daysEarlier(date, 1);
    }
    return store;
}

class MoversPageTest : public ::testing::Test {
  protected:
    MoversPageTest() {
        state.store = dailyMarket(
            {
                {"GONE", rowEndingWith({40, 50}, 40)}, // delisted, still priced
                {"EVEN", rowEndingWith({200, 201}, 200)},
                {"TWO", rowEndingWith({200, 205}, 200)},
                {"alpha", rowEndingWith({20, 23}, 20)},
                {"Beta", rowEndingWith({20, 23}, 20)},
                {"FALL", rowEndingWith({20, 17}, 20)},
                {"WEEK", rowEndingWith({10, 30, 30, 30, 30, 30, 30}, 10)},
            },
            1);
        page.setStartDates({2024, 6, 15});
    }

    ProgramState state;
    FakeWindow window{state};
    MoversPage page{state, window};
};

TEST_F(MoversPageTest, StartsFromYesterdayToTodayByTheDay) {
    MoversPage fresh(state, window);
    EXPECT_EQ(fresh.objectName(), "moversSheet");
    EXPECT_EQ(fresh.pickerTo->date(), QDate::currentDate());
    EXPECT_EQ(fresh.pickerFrom->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(fresh.comboPeriod->currentText(), "Day");
    EXPECT_EQ(fresh.comboPeriod->count(), 8);
    EXPECT_EQ(fresh.comboPeriod->itemText(7), "Three years");
    EXPECT_EQ(fresh.lblRisers->text(), "Risers");
    EXPECT_FALSE(fresh.lstRisers->isSortingEnabled());
}

TEST_F(MoversPageTest, ListsChangesLargestFirstWithTheirPercentages) {
    // 14 to 15 June: the last stored day (the 14th) against the one before.
    page.updateMoversLists();
    EXPECT_EQ(testing::itemTexts(page.lstRisers),
              (QStringList{"GONE      25%", "Beta      15%", "alpha     15%", "TWO       2%"}));
    EXPECT_EQ(testing::itemTexts(page.lstFallers), QStringList{"FALL      15%"});
    EXPECT_EQ(page.lblRisers->text(), "Risers (4)");
    EXPECT_EQ(page.lblFallers->text(), "Fallers (1)");
}

TEST_F(MoversPageTest, FixedPeriodsCountBackFromTheFinishingDate) {
    page.comboPeriod->setCurrentIndex(2); // Week
    page.comboPeriodChange();
    EXPECT_EQ(page.pickerFrom->date(), QDate(2024, 6, 8));
    EXPECT_EQ(testing::itemTexts(page.lstRisers).first(), "WEEK      200%");

    page.pickerTo->setDate({2024, 3, 31});
    page.comboPeriod->setCurrentIndex(3); // Month
    page.comboPeriodChange();
    EXPECT_EQ(page.pickerFrom->date(), QDate(2024, 2, 29));

    page.comboPeriod->setCurrentIndex(0); // As above: the pickers stay as they are
    page.pickerFrom->setDate({2024, 1, 2});
    page.comboPeriodChange();
    EXPECT_EQ(page.pickerFrom->date(), QDate(2024, 1, 2));
}

TEST_F(MoversPageTest, StartingCloseUpKeepsTheStartBeforeTheFinish) {
    page.pickerFrom->setDate({2024, 6, 20});
    page.pickerFromCloseUp();
    EXPECT_EQ(page.pickerFrom->date(), QDate(2024, 6, 14));
    EXPECT_EQ(page.comboPeriod->currentText(), "As above");
    EXPECT_EQ(page.lblRisers->text(), "Risers (4)") << "the last stored day against the one before";
}

TEST_F(MoversPageTest, FinishBeforeTheSecondStoredDayEmptiesTheLists) {
    page.updateMoversLists();
    page.pickerTo->setDate({2020, 1, 1});
    page.pickerFrom->setDate({2019, 1, 1});
    page.updateMoversLists();
    EXPECT_EQ(page.lstRisers->count() + page.lstFallers->count(), 0);
    EXPECT_EQ(page.lblRisers->text(), "Risers (0)");
}

TEST_F(MoversPageTest, SelectionFollowsTheShareByItsExactName) {
    page.show();
    page.updateMoversLists();
    testing::clickItem(page.lstRisers, 3);
    EXPECT_EQ(window.rightControls, QStringList{"TWO      "});
    page.lstRisers->setCurrentRow(0);
    testing::clickItem(page.lstFallers, 0);
    EXPECT_EQ(window.rightControls.last(), "FALL     ");
    EXPECT_TRUE(page.lstRisers->selectedItems().isEmpty());

    state.selectedShareName = nameSlot("alpha");
    page.autoSelectMoversItem();
    EXPECT_EQ(page.lstRisers->currentRow(), 2);
    EXPECT_EQ(page.lstFallers->currentRow(), -1);
    state.selectedShareName = nameSlot("ALPHA");
    page.autoSelectMoversItem();
    EXPECT_EQ(page.lstRisers->currentRow(), -1) << "compared with regard to case";
}

TEST_F(MoversPageTest, HintModeClickOnAListDoesNotSelectTheShare) {
    page.show();
    page.updateMoversLists();
    window.hintMode = true;
    testing::clickItem(page.lstRisers, 0);
    EXPECT_TRUE(window.rightControls.isEmpty());
    ASSERT_FALSE(window.hinted.empty());
    EXPECT_EQ(window.hinted.back(), page.lstRisers);
}

TEST_F(MoversPageTest, ResizeFollowsThePageHeight) {
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.lstRisers->height(), 173);
    EXPECT_EQ(page.lstFallers->height(), 173);
}

} // namespace
} // namespace sv
