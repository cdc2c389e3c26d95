/*
 * Drives the page that lists delisted shares and recent issues, and checks deleting old shares and
 * combining their prices with a live share. Clicks in the lists set the page's selection and the
 * document's selected share, and Combine needs both: one delisted share as the source and a share
 * to take its prices. The tests then inspect the store, the portfolio recorder and the harness's
 * counters to see what an action changed. Several also check that an action touched nothing, as in
 * hint mode or with the category average selected.
 */
#include "analysis/ui/delisted_page.h"
#include "support/analysis_fixture.h"
#include "support/page_harness.h"

#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::PageHarness;
using testing::pricedDays;
using testing::selectedRows;
using testing::shownItems;
using testing::typeOver;

// Index of the last market day. A share priced from L to L has one day of prices, and one priced
// from L - 4 has five.
constexpr int L = DayCount - 1;

// The first three shares of the store are the delisted ones. ACME is held twice, delisted up to
// day 690 and live from day 700, so days 691 to 699 have no price in either row.
class DelistedPageTest : public ::testing::Test {
  protected:
    DelistedPageTest() {
        page.setPortfolioHook(&portfolio);
        page.show();
        harness.setStore(testing::storeOf(
            {
                {"ACME", pricedDays(0, 690, 30)}, // delisted, returns as a new share below
                {"OLDCO", pricedDays(0, 600, 20)},
                {"ZED", pricedDays(0, 500, 5)},
                {"LIVE", pricedDays(0, L, 40)},
                {"ACME", pricedDays(700, L, 45)},
                {"NEWCO", pricedDays(L - 4, L, 12)},
                {"FRESH", pricedDays(L, L, 3)},
            },
            3));
    }

    const PriceStore& store() const { return harness.document.store(); }

    // The page uses both the harness's document and the recorder through its hook, so it is
    // declared last and destroyed first.
    PageHarness harness;
    testing::PortfolioRecorder portfolio;
    DelistedPage page{harness.document};
};

TEST_F(DelistedPageTest, ShowsTheDelistedSharesSortedWithTheirCount) {
    EXPECT_EQ(page.objectName(), "delistedPage");
    EXPECT_EQ(shownItems(page.delistedList()), (QStringList{"ACME", "OLDCO", "ZED"}));
    EXPECT_EQ(page.delistedLabel()->text(), "Delisted? (3)");
    EXPECT_TRUE(page.selectAllButton()->isEnabled());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_FALSE(page.combineButton()->isEnabled());
    EXPECT_EQ(page.deleteButton()->text(), "&Delete");
    EXPECT_EQ(page.delistedList()->selectionMode(), QAbstractItemView::ExtendedSelection);

    // A store without delisted shares must empty the list and switch off Select all, which would
    // have nothing to select.
    harness.setStore(testing::storeOf({{"LIVE", pricedDays(0, L, 40)}}));
    EXPECT_EQ(page.delistedList()->count(), 0);
    EXPECT_EQ(page.delistedLabel()->text(), "Delisted? (0)");
    EXPECT_FALSE(page.selectAllButton()->isEnabled());
}

TEST_F(DelistedPageTest, SelectAllThenDeleteRemovesOnlyDelistedRows) {
    // Starts from one selected share, so that Select all has to extend an existing selection.
    testing::clickItem(page.delistedList(), 1);
    QTest::mouseClick(page.selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(selectedRows(page.delistedList()), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(page.selectAllButton()->isEnabled());
    EXPECT_TRUE(page.deleteButton()->isEnabled());

    QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(page.delistedList()->count(), 0);
    EXPECT_EQ(store().delistedCount, 0);
    // The live shares move up once the three delisted rows are gone, which puts the live ACME in
    // row 1. Its price of 45 shows that deletion went by row and not by name, as the deleted ACME
    // was priced 30.
    EXPECT_EQ(store().shareNames,
              nameSlot("LIVE") + nameSlot("ACME") + nameSlot("NEWCO") + nameSlot("FRESH"));
    EXPECT_EQ(store().priceRows[1][L], cellOf(45)) << "the live ACME stays";
    EXPECT_EQ(portfolio.removed, (QStringList{"ACME     ", "OLDCO    ", "ZED      "}));
    EXPECT_EQ(page.delistedLabel()->text(), "Delisted? (0)");
    // Three shares go in one action, with a single refresh.
    EXPECT_EQ(harness.refreshes, 1);
    EXPECT_TRUE(harness.document.pricesModified());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_FALSE(page.selectAllButton()->isEnabled());
}

TEST_F(DelistedPageTest, DeletesTheShareShownSelectedAfterARightClick) {
    testing::clickItem(page.delistedList(), 0);
    // The right click must move both the list's selection and the document's selected share. Were
    // one of them left on row 0, Delete could remove ACME while OLDCO is shown as selected.
    testing::clickItem(page.delistedList(), 1, Qt::RightButton);
    EXPECT_EQ(selectedRows(page.delistedList()), std::vector<int>{1});
    EXPECT_EQ(testing::selectedName(harness.document), "OLDCO    ");

    QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(shownItems(page.delistedList()), (QStringList{"ACME", "ZED"}));
    EXPECT_EQ(portfolio.removed, QStringList{"OLDCO    "});
    EXPECT_EQ(store().delistedCount, 2);
}

TEST_F(DelistedPageTest, DraggingAcrossTwoSharesSelectsBothForDelete) {
    testing::dragAcross(page.delistedList(), 0, 1);
    EXPECT_EQ(selectedRows(page.delistedList()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(page.deleteButton()->isEnabled());
    EXPECT_TRUE(page.selectAllButton()->isEnabled()) << "two of three are selected";
    EXPECT_FALSE(page.combineButton()->isEnabled()) << "Combine takes one delisted share";

    QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(shownItems(page.delistedList()), QStringList{"ZED"});
}

TEST_F(DelistedPageTest, DelistedListActsInHintModeButDeleteDoesNot) {
    harness.watchHints(&page);
    harness.hintMode = true;
    testing::clickItem(page.delistedList(), 1);
    EXPECT_EQ(harness.hinted, std::vector<QWidget*>{page.delistedList()});
    EXPECT_EQ(testing::selectedName(harness.document), "OLDCO    ");
    EXPECT_TRUE(page.deleteButton()->isEnabled());

    // In hint mode the list still selects, which enables Delete, but the click on the button is
    // only recorded as a hint. The share count stays at 7, three delisted and four live.
    QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(store().shareCount(), 7);
    EXPECT_EQ(page.delistedList()->count(), 3);
    EXPECT_EQ(harness.hinted, (std::vector<QWidget*>{page.delistedList(), page.deleteButton()}));
    EXPECT_FALSE(harness.document.pricesModified());
    EXPECT_EQ(harness.refreshes, 0);
}

TEST_F(DelistedPageTest, ClickingADelistedShareEnablesCombineOnlyForANameHeldTwice) {
    const struct {
        int row;
        bool combine;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    // ACME in row 0 has a live namesake that can take its prices. OLDCO and ZED have none, so a
    // click on them leaves Combine without a target.
    for (const auto& c : cases) {
        testing::clickItem(page.delistedList(), c.row);
        EXPECT_EQ(page.combineButton()->isEnabled(), c.combine) << c.row;
        EXPECT_TRUE(page.deleteButton()->isEnabled());
        EXPECT_TRUE(page.selectAllButton()->isEnabled());
        EXPECT_EQ(harness.rightControls.last(), page.delistedList()->text(c.row));
    }
    // A share picked afterwards elsewhere may take the old prices; the category average not.
    harness.document.selectShare(nameSlot("LIVE"), true);
    EXPECT_TRUE(page.combineButton()->isEnabled());
    harness.document.selectCategoryAverage();
    EXPECT_FALSE(page.combineButton()->isEnabled()) << "category average selected";
    harness.document.selectShare(nameSlot("LIVE"), true);
    QTest::mouseClick(page.selectAllButton(), Qt::LeftButton);
    EXPECT_FALSE(page.combineButton()->isEnabled()) << "more than one delisted share";
}

TEST_F(DelistedPageTest, CombiningANameHeldTwiceMergesTheOldPrices) {
    testing::clickItem(page.delistedList(), 0); // ACME
    ASSERT_TRUE(page.combineButton()->isEnabled());
    QTest::mouseClick(page.combineButton(), Qt::LeftButton);

    EXPECT_EQ(store().delistedCount, 2);
    EXPECT_EQ(shownItems(page.delistedList()), (QStringList{"OLDCO", "ZED"}));
    EXPECT_EQ(page.delistedLabel()->text(), "Delisted? (2)");
    const int acme = store().shareIndex(nameSlot("ACME"));
    // The delisted shares come first in the store, so an index at or past their count proves that
    // the live ACME is the one left.
    EXPECT_GE(acme, store().delistedCount);
    const PriceRow& row = store().priceRows[static_cast<size_t>(acme)];
    // The old price of 30 fills days 0 to 690. Days 691 to 699 had no price in either row and take
    // 45, the live share's first price on day 700.
    EXPECT_EQ(row[0], cellOf(30));
    EXPECT_EQ(row[690], cellOf(30));
    EXPECT_EQ(row[691], cellOf(45));
    EXPECT_EQ(row[699], cellOf(45));
    EXPECT_EQ(row[L], cellOf(45));
    EXPECT_EQ(harness.refreshes, 1);
    EXPECT_TRUE(harness.document.pricesModified());
    EXPECT_EQ(harness.rightControls.last(), "ACME     ");
    EXPECT_FALSE(page.combineButton()->isEnabled());
}

TEST_F(DelistedPageTest, CombiningDifferentNamesKeepsTheOldEntryAndItsSelection) {
    // NEWCO has prices on the five days from L - 4 to L, so 5 is the smallest number of days that
    // lists it.
    typeOver(page.recentDaysSpin(), "5");
    ASSERT_EQ(shownItems(page.recentIssuesList()), (QStringList{"FRESH", "NEWCO"}));
    testing::clickItem(page.delistedList(), 1);     // OLDCO
    testing::clickItem(page.recentIssuesList(), 1); // NEWCO takes the old prices
    ASSERT_TRUE(page.combineButton()->isEnabled());
    QTest::mouseClick(page.combineButton(), Qt::LeftButton);

    const PriceRow& newco =
        store().priceRows[static_cast<size_t>(store().shareIndex(nameSlot("NEWCO")))];
    EXPECT_EQ(newco[0], cellOf(20));
    EXPECT_EQ(newco[600], cellOf(20));
    EXPECT_EQ(newco[601], cellOf(12)) << "days neither had take the next later price";
    // The names differ, so OLDCO stays in the store as a delisted share; with ACME the old entry
    // was removed.
    EXPECT_EQ(store().delistedCount, 3);
    EXPECT_EQ(harness.refreshes, 1);
    EXPECT_TRUE(harness.document.pricesModified());
    // A second Combine of the same pair finds no empty day left to fill.
    const PriceStore combined = store();
    QTest::mouseClick(page.combineButton(), Qt::LeftButton);
    // The comparison is with a copy taken before the second click, which must leave the rows
    // exactly as they were.
    EXPECT_EQ(store().priceRows, combined.priceRows);
    // The delisted shares did not change, so the list and its selection stay for Delete.
    EXPECT_EQ(page.delistedList()->count(), 3);
    EXPECT_EQ(selectedRows(page.delistedList()), std::vector<int>{1});
    EXPECT_TRUE(page.deleteButton()->isEnabled());
    // NEWCO now has old prices: it is no recent issue any more.
    EXPECT_EQ(shownItems(page.recentIssuesList()), QStringList{"FRESH"});
}

TEST_F(DelistedPageTest, CombineWithTheCategoryAverageSelectedTouchesNothing) {
    typeOver(page.recentDaysSpin(), "5");
    testing::clickItem(page.delistedList(), 1);     // OLDCO
    testing::clickItem(page.recentIssuesList(), 1); // NEWCO
    harness.document.selectCategoryAverage();       // as a change of scope leaves it
    // Clears the count so that it covers the click on Combine and nothing from the setup.
    harness.refreshes = 0;
    // The store is returned by reference, so a copy is needed to compare with after the click.
    const PriceStore before = store();
    QTest::mouseClick(page.combineButton(), Qt::LeftButton);
    EXPECT_EQ(store().priceRows, before.priceRows);
    EXPECT_EQ(store().shareNames, before.shareNames);
    EXPECT_FALSE(harness.document.pricesModified());
    EXPECT_EQ(harness.refreshes, 0);
}

TEST_F(DelistedPageTest, RecentIssuesFollowTheDaysTyped) {
    EXPECT_EQ(shownItems(page.recentIssuesList()), QStringList{"FRESH"});
    EXPECT_EQ(page.recentListLabel()->text(), "Recent issues (1)");
    // FRESH has one day of prices and NEWCO five, so the count goes from 1 to 2 at five days. The
    // label follows the text, so "01" reads "market days" while it lists as one day does. "0" is
    // no valid length and leaves the two shares found for "10" in place.
    const struct {
        const char* typed;
        const char* label;
        int count;
    } cases[] = {
        {"5", "market days", 2}, {"01", "market days", 1}, {"10", "market days", 2},
        {"0", "market days", 2}, {"49", "market days", 2}, {"1", "market day", 1},
        {"x", "market day", 1}, // refused: the text stays "1"
    };
    for (const auto& c : cases) {
        typeOver(page.recentDaysSpin(), c.typed);
        EXPECT_EQ(page.recentDaysLabel()->text(), c.label) << c.typed;
        EXPECT_EQ(page.recentIssuesList()->count(), c.count) << c.typed;
        EXPECT_EQ(page.recentListLabel()->text(), QString("Recent issues (%1)").arg(c.count));
    }
}

TEST_F(DelistedPageTest, RecentIssueClickEnablesCombineWithDelete) {
    testing::clickItem(page.recentIssuesList(), 0);
    // A recent issue can take prices, but no delisted share is selected yet to give them.
    EXPECT_FALSE(page.combineButton()->isEnabled());
    EXPECT_EQ(harness.rightControls.last(), "FRESH    ");
    testing::clickItem(page.delistedList(), 1);
    testing::clickItem(page.recentIssuesList(), 0);
    // The click on the recent issue must leave the delisted selection alone, or Combine would lose
    // its source.
    EXPECT_TRUE(page.combineButton()->isEnabled());
    EXPECT_EQ(harness.rightControls.last(), "FRESH    ");
}

TEST_F(DelistedPageTest, ResizeSharesThePageHeightBetweenTheLists) {
    page.resizeForPageHeight(441);
    EXPECT_EQ(page.delistedList()->height(), 167);
    EXPECT_EQ(page.recentIssuesList()->height(), 167);
    EXPECT_EQ(page.recentIssuesList()->y(), 224);
    EXPECT_EQ(page.recentListLabel()->y(), 208);
    EXPECT_EQ(page.addedWithinLabel()->y(), 224);
    EXPECT_EQ(page.recentDaysSpin()->y(), 240);
    EXPECT_EQ(page.recentDaysLabel()->y(), 244);
    // The page is 130 pixels lower than before and the lists share the loss equally: each shrinks
    // by 65, from 167 to 102, and the second one moves up by 65, from 224 to 159.
    page.resizeForPageHeight(311);
    EXPECT_EQ(page.delistedList()->height(), 102);
    EXPECT_EQ(page.recentIssuesList()->y(), 159);
}

} // namespace
} // namespace sv
