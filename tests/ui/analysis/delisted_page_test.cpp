#include "analysis/analysis_fixture.h"
#include "analysis/ui/delisted_page.h"
#include "fake_window.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::cellOf;
using testing::FakeWindow;
using testing::typeInto;

PriceRow pricedDays(int first, int last, double price) {
    PriceRow row{};
    for (int d = first; d <= last; ++d)
        row[d] = cellOf(price);
    return row;
}

constexpr int L = DayCount - 1;

class DelistedPageTest : public ::testing::Test {
  protected:
    DelistedPageTest() {
        state.store = testing::storeOf(
            {
                {"ACME", pricedDays(0, 690, 30)}, // delisted, returns as a new share below
                {"OLDCO", pricedDays(0, 600, 20)},
                {"ZED", pricedDays(0, 500, 5)},
                {"LIVE", pricedDays(0, L, 40)},
                {"ACME", pricedDays(700, L, 45)},
                {"NEWCO", pricedDays(L - 4, L, 12)},
                {"FRESH", pricedDays(L, L, 3)},
            },
            3);
        page.fillDelistedList();
        page.showDelistedCount();
        page.show();
    }

    ProgramState state;
    FakeWindow window{state};
    DelistedPage page{state, window};
};

TEST_F(DelistedPageTest, ShowsTheDelistedSharesSortedWithTheirCount) {
    EXPECT_EQ(page.objectName(), "delistedSheet");
    EXPECT_EQ(testing::shownItems(page.lstDelisted), (QStringList{"ACME", "OLDCO", "ZED"}));
    EXPECT_EQ(page.lblDelisted->text(), "Delisted? (3)");
    EXPECT_TRUE(page.btnSelectAll->isEnabled());
    EXPECT_FALSE(page.btnDelete->isEnabled());
    EXPECT_FALSE(page.btnCombine->isEnabled());
    EXPECT_EQ(page.btnDelete->text(), "&Delete");
    EXPECT_EQ(page.lstDelisted->selectionMode(), QAbstractItemView::ExtendedSelection);

    state.store.delistedCount = 0;
    page.showDelistedCount();
    EXPECT_EQ(page.lblDelisted->text(), "Delisted? (0)");
    EXPECT_FALSE(page.btnSelectAll->isEnabled());
}

TEST_F(DelistedPageTest, SelectAllThenDeleteRemovesOnlyDelistedRows) {
    page.btnSelectAllClick();
    EXPECT_EQ(testing::selectedRows(page.lstDelisted), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(page.btnSelectAll->isEnabled());
    EXPECT_TRUE(page.btnDelete->isEnabled());

    QTest::mouseClick(page.btnDelete, Qt::LeftButton);
    EXPECT_EQ(page.lstDelisted->count(), 0);
    EXPECT_EQ(state.store.delistedCount, 0);
    EXPECT_EQ(state.store.shareNames,
              nameSlot("LIVE") + nameSlot("ACME") + nameSlot("NEWCO") + nameSlot("FRESH"));
    EXPECT_EQ(state.store.priceRows[1][L], cellOf(45)) << "the live ACME stays";
    EXPECT_EQ(window.removed, (QStringList{"ACME     ", "OLDCO    ", "ZED      "}));
    EXPECT_EQ(page.lblDelisted->text(), "Delisted? (0)");
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(window.changes, 1);
    EXPECT_FALSE(page.btnDelete->isEnabled());
}

TEST_F(DelistedPageTest, DeleteInHintModeDeletesNothing) {
    page.btnSelectAllClick();
    window.hintMode = true;
    QTest::mouseClick(page.btnDelete, Qt::LeftButton);
    EXPECT_EQ(state.store.shareCount(), 7);
    EXPECT_EQ(page.lstDelisted->count(), 3);
    EXPECT_EQ(window.hinted, std::vector<QWidget*>{page.btnDelete});
    EXPECT_EQ(window.changes, 0);
}

TEST_F(DelistedPageTest, ClickingADelistedShareEnablesCombineOnlyForANameHeldTwice) {
    const struct {
        int row;
        bool combine;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        testing::clickItem(page.lstDelisted, c.row);
        EXPECT_EQ(page.btnCombine->isEnabled(), c.combine) << c.row;
        EXPECT_TRUE(page.btnDelete->isEnabled());
        EXPECT_TRUE(page.btnSelectAll->isEnabled());
        EXPECT_EQ(window.rightControls.last(), page.lstDelisted->item(c.row)->text());
    }
    // A share picked afterwards in the share list may take the old prices.
    EXPECT_TRUE(page.combineAllowed(nameSlot("LIVE")));
    EXPECT_FALSE(page.combineAllowed(std::nullopt)) << "category average or nothing selected";
    page.btnSelectAllClick();
    EXPECT_FALSE(page.combineAllowed(nameSlot("LIVE"))) << "more than one delisted share";
}

TEST_F(DelistedPageTest, CombiningANameHeldTwiceMergesTheOldPrices) {
    QSignalSpy combined(&page, &DelistedPage::pricesCombined);
    testing::clickItem(page.lstDelisted, 0); // ACME
    ASSERT_TRUE(page.btnCombine->isEnabled());
    QTest::mouseClick(page.btnCombine, Qt::LeftButton);

    EXPECT_EQ(state.store.delistedCount, 2);
    EXPECT_EQ(testing::shownItems(page.lstDelisted), (QStringList{"OLDCO", "ZED"}));
    EXPECT_EQ(page.lblDelisted->text(), "Delisted? (2)");
    const int acme = state.store.shareIndex(nameSlot("ACME"));
    EXPECT_GE(acme, state.store.delistedCount);
    const PriceRow& row = state.store.priceRows[acme];
    EXPECT_EQ(row[0], cellOf(30));
    EXPECT_EQ(row[690], cellOf(30));
    EXPECT_EQ(row[691], cellOf(45));
    EXPECT_EQ(row[699], cellOf(45));
    EXPECT_EQ(row[L], cellOf(45));
    EXPECT_EQ(combined.count(), 1);
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(window.changes, 1);
    EXPECT_EQ(window.rightControls.last(), "ACME     ");
    EXPECT_FALSE(page.btnCombine->isEnabled());
}

TEST_F(DelistedPageTest, CombiningDifferentNamesKeepsTheOldEntry) {
    testing::clickItem(page.lstDelisted, 1); // OLDCO
    window.updateRightControls("NEWCO    "); // picked in the share list
    page.enableCombineFor(nameSlot("NEWCO"));
    ASSERT_TRUE(page.btnCombine->isEnabled());
    page.btnCombineClick();
    const PriceRow& newco = state.store.priceRows[state.store.shareIndex(nameSlot("NEWCO"))];
    EXPECT_EQ(newco[0], cellOf(20));
    EXPECT_EQ(newco[600], cellOf(20));
    EXPECT_EQ(newco[601], cellOf(12)) << "days neither had take the next later price";
    EXPECT_EQ(state.store.delistedCount, 3);
    EXPECT_EQ(page.lstDelisted->count(), 3);
    EXPECT_EQ(window.refreshes, 0);
}

TEST_F(DelistedPageTest, CombineWithTheCategoryAverageSelectedTouchesNothing) {
    testing::clickItem(page.lstDelisted, 1); // OLDCO
    state.selectedShareName = "AllShareAvg";
    state.selectedShare = 0;
    const PriceStore before = state.store;
    page.btnCombineClick();
    EXPECT_EQ(state.store.priceRows, before.priceRows);
    EXPECT_EQ(state.store.shareNames, before.shareNames);
    EXPECT_EQ(window.changes, 0);
}

TEST_F(DelistedPageTest, RecentIssuesFollowTheDaysTyped) {
    page.updateRecentIssues();
    EXPECT_EQ(testing::shownItems(page.lstRecentIssues), QStringList{"FRESH"});
    EXPECT_EQ(page.lblRecentList->text(), "Recent issues (1)");
    const struct {
        const char* text;
        const char* label;
        int count;
    } cases[] = {
        {"5", "market days", 2}, {"01", "market days", 1},  {"10", "market days", 2},
        {"0", "market days", 2}, {"499", "market days", 2}, {"1", "market day", 1},
        {"x", "market day", 1},
    };
    for (const auto& c : cases) {
        typeInto(page.spnRecentDays, c.text);
        EXPECT_EQ(page.lblRecentDays->text(), c.label) << c.text;
        EXPECT_EQ(page.lstRecentIssues->count(), c.count) << c.text;
    }
}

TEST_F(DelistedPageTest, RecentIssueClickEnablesCombineWithDelete) {
    page.updateRecentIssues();
    testing::clickItem(page.lstRecentIssues, 0);
    EXPECT_FALSE(page.btnCombine->isEnabled());
    EXPECT_EQ(window.rightControls.last(), "FRESH    ");
    testing::clickItem(page.lstDelisted, 1);
    testing::clickItem(page.lstRecentIssues, 0);
    EXPECT_TRUE(page.btnCombine->isEnabled());
}

TEST_F(DelistedPageTest, ResizeSharesThePageHeightBetweenTheLists) {
    page.resizeForPageHeight(441);
    EXPECT_EQ(page.lstDelisted->height(), 167);
    EXPECT_EQ(page.lstRecentIssues->height(), 167);
    EXPECT_EQ(page.lstRecentIssues->y(), 224);
    EXPECT_EQ(page.lblRecentList->y(), 208);
    EXPECT_EQ(page.lblAddedWithin->y(), 224);
    EXPECT_EQ(page.spnRecentDays->y(), 240);
    EXPECT_EQ(page.lblRecentDays->y(), 244);
    page.resizeForPageHeight(311);
    EXPECT_EQ(page.lstDelisted->height(), 102);
    EXPECT_EQ(page.lstRecentIssues->y(), 159);
}

} // namespace
} // namespace sv
