// A page behind another tab rebuilds its lists when the user clicks its tab: it shows what
// a refresh made while it was hidden brought, and the share chosen meanwhile selected.
#include "analysis/ui/highs_lows_page.h"
#include "support/main_window_fixture.h"
#include "support/page_harness.h"

#include <QTest>

namespace sv {
namespace {

using testing::MainWindowTest;
using testing::shownItems;

constexpr int HighsLowsTab = 4;
constexpr int PortfoliosTab = 3;

void clickTab(MainWindow& form, int index) {
    QTest::mouseClick(form.pageTabs()->tabArea(), Qt::LeftButton, {},
                      form.pageTabs()->tabRect(index).center());
}

// Every price of these shares is the same: each stands at its low (a tie goes to the lows).
TEST_F(MainWindowTest, AHiddenPageShowsWhatARefreshBroughtWhenItsTabIsClicked) {
    writePrices({"ACME", "BETA"});
    MainWindow& form = open();
    HighsLowsPage* page = form.highsLowsPage();
    clickTab(form, HighsLowsTab);
    ASSERT_EQ(form.pageTabs()->currentPage(), page);
    ASSERT_EQ(shownItems(page->nearLowList()), (QStringList{"ACME", "BETA"}));

    clickTab(form, PortfoliosTab);
    form.document().replaceStore(testing::makeStore({"CORP", "ACME", "BETA"}));
    EXPECT_EQ(shownItems(page->nearLowList()), (QStringList{"ACME", "BETA"}))
        << "a hidden page waits to be shown";

    clickTab(form, HighsLowsTab);
    EXPECT_EQ(shownItems(page->nearLowList()), (QStringList{"ACME", "BETA", "CORP"}));
    EXPECT_EQ(page->lowsLabel()->text(), "Lows (3)");
    EXPECT_EQ(page->highsLabel()->text(), "Highs (0)");
}

TEST_F(MainWindowTest, AShareChosenWhileAPageIsHiddenIsSelectedWhenItsTabIsClicked) {
    writePrices({"ACME", "BETA", "CORP"});
    MainWindow& form = open();
    HighsLowsPage* page = form.highsLowsPage();
    for (const bool refreshedMeanwhile : {false, true}) {
        SCOPED_TRACE(refreshedMeanwhile ? "refreshed meanwhile" : "not refreshed");
        clickTab(form, HighsLowsTab);
        testing::clickItem(page->nearLowList(), 0); // ACME
        clickTab(form, PortfoliosTab);
        if (refreshedMeanwhile)
            form.document().replaceStore(testing::makeStore({"ACME", "BETA", "CORP", "DELTA"}));

        testing::clickItem(form.shareList(), 2); // BETA, below the category average and ACME
        ASSERT_EQ(testing::selectedName(form.document()), "BETA     ");
        clickTab(form, HighsLowsTab);
        EXPECT_EQ(page->nearLowList()->currentRow(), 1);
        EXPECT_EQ(testing::selectedRows(page->nearLowList()), std::vector<int>{1});
        EXPECT_EQ(page->nearLowList()->count(), refreshedMeanwhile ? 4 : 3);
    }
}

} // namespace
} // namespace sv
