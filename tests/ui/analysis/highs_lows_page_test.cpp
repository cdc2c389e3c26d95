/*
 * Drives a HighsLowsPage through its spin edits, lists and document, and checks which shares it
 * shows as near their high or low. The fixture shows the page and then loads four shares, so a
 * test starts with lists already built at tolerance 0 over 12 months. Clicks are followed through
 * the harness, which records the shares selected and the widgets hinted.
 */
#include "analysis/ui/highs_lows_page.h"
#include "support/analysis_fixture.h"
#include "support/page_harness.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::PageHarness;
using testing::shownItems;
using testing::typeOver;

constexpr int L = DayCount - 1;

// All three prices fall within the last eleven days, so even a one-month window sees them. The
// filler of 52 must stay between low and high, or it would become an extreme itself.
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
        page.show();
        // At 10% LOW is just inside, 55 against a low of 50, while NEITHER at 55.25 is 10.5% above
        // and just outside. HIGH has the same low and last price as LOW, but 55 is also within 10%
        // of its high of 60, and then it is listed as a high only.
        harness.setStore(testing::storeOf({
            {"LOW", rangeRow(50, 80, 55)},
            {"NEITHER", rangeRow(50, 80, 55.25)},
            {"HIGH", rangeRow(50, 60, 55)},
            {"OLDLOW", oldLow()},
        }));
    }

    // The page is built on the harness's document, so the harness has to be declared first and
    // outlive it.
    PageHarness harness;
    HighsLowsPage page{harness.document};
};

TEST_F(HighsLowsPageTest, StartsWithTheDesignDefaults) {
    // The document already holds shares here, yet the captions carry no counts: constructing a
    // page does not by itself fill in its captions.
    HighsLowsPage fresh(harness.document);
    EXPECT_EQ(fresh.objectName(), "highsLowsPage");
    EXPECT_EQ(fresh.highLowSpin()->value(), 0);
    EXPECT_EQ(fresh.highLowSpin()->maximum(), 60);
    EXPECT_EQ(fresh.highLowMonthsSpin()->value(), 12);
    EXPECT_EQ(fresh.highLowMonthsSpin()->maximum(), 36);
    EXPECT_EQ(fresh.highsLabel()->text(), "Highs");
    EXPECT_EQ(fresh.lowsLabel()->text(), "Lows");
    EXPECT_EQ(fresh.monthHighLowLabel()->text(), "month high/low");
}

TEST_F(HighsLowsPageTest, ToleranceTypedIntoTheSpinEditRebuildsTheLists) {
    EXPECT_EQ(shownItems(page.nearHighList()), QStringList{"OLDLOW"}) << "the load built the lists";
    const struct {
        const char* typed;
        QStringList highs, lows;
    } cases[] = {
        {"10", {"HIGH", "OLDLOW"}, {"LOW"}},
        {"0", {"OLDLOW"}, {}},
        {"x", {"OLDLOW"}, {}},  // refused: the text stays "0"
        {"-1", {"OLDLOW"}, {}}, // refused: no sign below the lower limit
        {"15", {"HIGH", "OLDLOW"}, {"LOW", "NEITHER"}},
    };
    for (const auto& c : cases) {
        typeOver(page.highLowSpin(), c.typed);
        EXPECT_EQ(shownItems(page.nearHighList()), c.highs) << c.typed;
        EXPECT_EQ(shownItems(page.nearLowList()), c.lows) << c.typed;
        EXPECT_EQ(page.highsLabel()->text(), QString("Highs (%1)").arg(c.highs.size())) << c.typed;
        EXPECT_EQ(page.lowsLabel()->text(), QString("Lows (%1)").arg(c.lows.size())) << c.typed;
    }
}

TEST_F(HighsLowsPageTest, MonthsWindowFollowsItsSpinEdit) {
    typeOver(page.highLowSpin(), "10");
    const struct {
        const char* typed;
        QStringList lows;
    } cases[] = {
        {"1", {"LOW", "OLDLOW"}},
        {"0", {"LOW", "OLDLOW"}}, // below the limit: the lists stay
        {"", {"LOW", "OLDLOW"}},
        // Four months span the last 84 days, five the last 105.
        {"12", {"LOW"}},
        {"4", {"LOW", "OLDLOW"}},
        {"5", {"LOW"}},
    };
    // The page starts at 12 months, so the first case moves to 1; only then do the refused 0 and
    // the empty text have a different result to preserve.
    for (const auto& c : cases) {
        typeOver(page.highLowMonthsSpin(), c.typed);
        EXPECT_EQ(shownItems(page.nearLowList()), c.lows) << c.typed;
    }
}

TEST_F(HighsLowsPageTest, ListsFollowTheDocument) {
    typeOver(page.highLowSpin(), "10");
    // At 55 NEITHER matches LOW, exactly 10% above its low. The later threshold of 55 leaves out
    // shares ending at 55 itself.
    ASSERT_TRUE(harness.document.correctPrice(nameSlot("NEITHER"), L, cellOf(55)));
    EXPECT_EQ(shownItems(page.nearLowList()), (QStringList{"LOW", "NEITHER"}));
    harness.document.setPennyThreshold(55); // only OLDLOW ends below it
    harness.document.setScope(ShareScope::NowPenny);
    EXPECT_EQ(shownItems(page.nearLowList()), QStringList{});
    EXPECT_EQ(page.lowsLabel()->text(), "Lows (0)");
    EXPECT_EQ(shownItems(page.nearHighList()), QStringList{"OLDLOW"});
}

TEST_F(HighsLowsPageTest, LowsListActsOnClicksEvenInHintMode) {
    typeOver(page.highLowSpin(), "10");
    harness.watchHints(&page);
    harness.hintMode = true;
    testing::clickItem(page.nearHighList(), 0);
    EXPECT_TRUE(harness.rightControls.isEmpty());
    EXPECT_EQ(testing::selectedRows(page.nearHighList()), std::vector<int>{0})
        << "a hint-mode click still moves the selection";
    testing::clickItem(page.nearLowList(), 0);
    EXPECT_EQ(harness.rightControls, QStringList{"LOW      "});
    EXPECT_EQ(harness.hinted, (std::vector<QWidget*>{page.nearHighList(), page.nearLowList()}));

    // Out of hint mode a click on the item already selected takes it.
    harness.hintMode = false;
    testing::clickItem(page.nearHighList(), 0);
    EXPECT_EQ(harness.rightControls.last(), "HIGH     ");
    EXPECT_TRUE(page.nearLowList()->selectedRows().empty());
}

TEST_F(HighsLowsPageTest, ResizeFollowsThePageHeight) {
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.nearHighList()->height(), 205);
    EXPECT_EQ(page.nearLowList()->height(), 205);
}

} // namespace
} // namespace sv
