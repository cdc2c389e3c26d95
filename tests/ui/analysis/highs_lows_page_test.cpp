#include "analysis/analysis_fixture.h"
#include "analysis/ui/highs_lows_page.h"
#include "fake_window.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::FakeWindow;
using testing::typeInto;

constexpr int L = DayCount - 1;

PriceRow rangeRow(double low, double high, double last) {
    PriceRow row{};
    row.fill(cellOf(52));
    row[L - 10] = cellOf(low);
    row[L - 5] = cellOf(high);
    row[L] = cellOf(last);
    return row;
}

// Priced 52 throughout but for 30 a hundred days ago: a high over 12 months, a low (it has
// not moved) over one.
PriceRow oldLow() {
    PriceRow row{};
    row.fill(cellOf(52));
    row[L - 100] = cellOf(30);
    return row;
}

class HighsLowsPageTest : public ::testing::Test {
  protected:
    HighsLowsPageTest() {
        state.store = testing::storeOf({
            {"LOW", rangeRow(50, 80, 55)},
            {"NEITHER", rangeRow(50, 80, 55.25)},
            {"HIGH", rangeRow(50, 60, 55)},
            {"OLDLOW", oldLow()},
        });
        page.show();
    }

    ProgramState state;
    FakeWindow window{state};
    HighsLowsPage page{state, window};
};

TEST_F(HighsLowsPageTest, StartsWithTheDesignDefaults) {
    EXPECT_EQ(page.objectName(), "highLowSheet");
    EXPECT_EQ(page.spnHighLow->value(), 0);
    EXPECT_EQ(page.spnHighLow->maximum(), 60);
    EXPECT_EQ(page.spnHighLowMonths->value(), 12);
    EXPECT_EQ(page.spnHighLowMonths->maximum(), 36);
    EXPECT_EQ(page.lblHighs->text(), "Highs");
    EXPECT_EQ(page.lblLows->text(), "Lows");
    EXPECT_EQ(page.lblMonthHighLow->text(), "month high/low");
}

TEST_F(HighsLowsPageTest, ToleranceTypedIntoTheSpinEditRebuildsTheLists) {
    const struct {
        const char* within;
        QStringList highs, lows;
    } cases[] = {
        {"10", {"HIGH", "OLDLOW"}, {"LOW"}},
        {"0", {"OLDLOW"}, {}},
        {"x", {"OLDLOW"}, {}},  // not a number: the lists stay
        {"-1", {"OLDLOW"}, {}}, // below the limit: the lists stay
        {"15", {"HIGH", "OLDLOW"}, {"LOW", "NEITHER"}},
    };
    for (const auto& c : cases) {
        typeInto(page.spnHighLow, c.within);
        EXPECT_EQ(testing::shownItems(page.lstNearHigh), c.highs) << c.within;
        EXPECT_EQ(testing::shownItems(page.lstNearLow), c.lows) << c.within;
        EXPECT_EQ(page.lblHighs->text(), QString("Highs (%1)").arg(c.highs.size())) << c.within;
        EXPECT_EQ(page.lblLows->text(), QString("Lows (%1)").arg(c.lows.size())) << c.within;
    }
}

TEST_F(HighsLowsPageTest, MonthsWindowFollowsItsSpinEdit) {
    typeInto(page.spnHighLow, "10");
    const struct {
        const char* months;
        QStringList lows;
    } cases[] = {
        {"1", {"LOW", "OLDLOW"}},
        {"37", {"LOW", "OLDLOW"}},
        {"0", {"LOW", "OLDLOW"}},
        // Four months span the last 84 days, five the last 105.
        {"12", {"LOW"}},
        {"4", {"LOW", "OLDLOW"}},
        {"5", {"LOW"}},
    };
    for (const auto& c : cases) {
        typeInto(page.spnHighLowMonths, c.months);
        EXPECT_EQ(testing::shownItems(page.lstNearLow), c.lows) << c.months;
    }
}

TEST_F(HighsLowsPageTest, LowsListActsOnClicksEvenInHintMode) {
    typeInto(page.spnHighLow, "10");
    window.hintMode = true;
    testing::clickItem(page.lstNearHigh, 0);
    EXPECT_TRUE(window.rightControls.isEmpty());
    testing::clickItem(page.lstNearLow, 0);
    EXPECT_EQ(window.rightControls, QStringList{"LOW      "});
    EXPECT_EQ(window.hinted.back(), page.lstNearLow) << "the press showed the list's help";

    window.hintMode = false;
    testing::clickItem(page.lstNearHigh, 0);
    EXPECT_EQ(window.rightControls.last(), "HIGH     ");
    EXPECT_TRUE(page.lstNearLow->selectedItems().isEmpty());
}

TEST_F(HighsLowsPageTest, ResizeFollowsThePageHeight) {
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.lstNearHigh->height(), 205);
    EXPECT_EQ(page.lstNearLow->height(), 205);
}

} // namespace
} // namespace sv
