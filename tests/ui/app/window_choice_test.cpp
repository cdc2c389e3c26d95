// Choosing a share in the window: whatever picks it, the share shown selected is the one the
// window acts on; and the search box finds the name typed.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "support/main_window_fixture.h"

#include <QMenu>
#include <QTest>

namespace sv {
namespace {

using testing::MainWindowTest;

// Clicks a row of the share list or of a page's share list.
void clickItem(QAbstractItemView* list, int row, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
    const QModelIndex item = list->model()->index(row, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), button, modifiers, list->visualRect(item).center());
}

// Closes the share lists' pop-up menu that a right click opens.
void closePopup(MainWindow& form) {
    if (form.shareMenu()->isVisible()) form.shareMenu()->close();
}

TEST_F(MainWindowTest, RightClickOnASecondDelistedShareThenDeleteDeletesTheOneShown) {
    writePrices({"AME", "AYI", "LIVE"}, 2);
    MainWindow& form = open();
    form.pageTabs()->setCurrentIndex(2);
    ShareList* delisted = form.delistedPage()->delistedList();
    clickItem(delisted, 0);
    clickItem(delisted, 1, Qt::RightButton);
    closePopup(form);
    EXPECT_EQ(form.state().selectedShareName, "AYI      ");
    EXPECT_TRUE(form.graphTitleLabel()->text().startsWith("AYI"));

    QTest::mouseClick(form.delistedPage()->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(form.state().store.shareNames, nameSlot("AME") + nameSlot("LIVE"));
}

TEST_F(MainWindowTest, RightClickInTheShareListChoosesTheShareItShows) {
    writePrices({"ACME", "ZED"});
    MainWindow& form = open();
    clickItem(form.shareList(), 1);
    clickItem(form.shareList(), 2, Qt::RightButton);
    closePopup(form);
    EXPECT_EQ(form.shareList()->text(form.shareList()->currentRow()), "ZED      ");
    EXPECT_EQ(form.state().selectedShareName, "ZED      ");
    EXPECT_TRUE(form.graphTitleLabel()->text().startsWith("ZED"));
}

TEST_F(MainWindowTest, AClickOnTheShareAlreadySelectedFollowsItUpOnThePage) {
    // UP's short average is above its long one on the last day, after crossing the day before.
    PriceStore store = testing::makeStore({"UP", "FLAT"});
    for (int d = 0; d < DayCount; ++d)
        store.priceRows[0][d] = d == DayCount - 1 ? 400 : 100;
    EXPECT_TRUE(savePricesFile(folder.path(), store));
    MainWindow& form = open();
    form.pageTabs()->setCurrentIndex(0);
    ShareList* above = form.averagesPage()->movingUpList();
    ASSERT_EQ(above->count(), 1);

    clickItem(form.shareList(), 2); // UP, below the category average and FLAT
    ASSERT_EQ(form.shareList()->text(form.shareList()->currentRow()), "UP       ");
    ASSERT_TRUE(above->isRowSelected(0));
    clickItem(above, 0, Qt::LeftButton, Qt::ControlModifier); // the user clears it
    ASSERT_FALSE(above->isRowSelected(0));

    clickItem(form.shareList(), 2);
    EXPECT_TRUE(above->isRowSelected(0));
}

TEST_F(MainWindowTest, SearchFindsTheExactNameNotOneThatMerelyContainsIt) {
    struct Case {
        std::vector<std::string> names;
        const char* typed;
        const char* found;
    };
    const Case cases[] = {
        {{"AAC", "TBASIACC"}, "AAC", "AAC      "},
        {{"BJ", "ZBXJ"}, "bj", "BJ       "},
        {{"ABCDEF", "XYZ"}, "abcd", "ABCDEF   "},
    };
    for (const Case& c : cases) {
        writePrices(c.names);
        MainWindow& form = open();
        QTest::keyClicks(form.searchEdit(), c.typed);
        QTest::keyClick(form.searchEdit(), Qt::Key_Return);
        EXPECT_EQ(form.shareList()->text(form.shareList()->currentRow()), c.found) << c.typed;
        EXPECT_EQ(form.state().selectedShareName, c.found) << c.typed;
        window.reset();
    }
}

} // namespace
} // namespace sv
