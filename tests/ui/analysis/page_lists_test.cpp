// The share lists of the four analysis pages side by side in one window, over one document:
// every way the user chooses in a list reaches its handler, hint mode treats each list and
// page by its rule, and no item is shown cut short.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "support/analysis_fixture.h"
#include "support/page_harness.h"
#include "ui/help_topic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace sv {
namespace {

using testing::PageHarness;
using testing::pricedDays;
using testing::rowEndingWith;

constexpr int L = DayCount - 1;

// Every list of the four pages holds at least two shares.
PriceStore everyListFilled() {
    // RISEA jumps from 10 to 12 on the last day, so its 3-day mean (10.67) passes the 5-day one
    // (10.4), it rises and it stands at its high; FALLA mirrors this. NEWA and NEWB have a price
    // on the last day alone, the GONE shares none after day 600. DQLHVFVN gains 308.5 on 25, or
    // 1234%, which gives the width test a long row.
    return testing::dailyMarket(
        {
            {"GONEA", pricedDays(0, 600, 20)}, // delisted
            {"GONEB", pricedDays(0, 600, 21)},
            {"GONEC", pricedDays(0, 600, 22)},
            {"RISEA", rowEndingWith({10, 12}, 10)},       // Above, riser, high
            {"DQLHVFVN", rowEndingWith({25, 333.5}, 25)}, // the same, by 1234%
            {"FALLA", rowEndingWith({12, 10}, 12)},       // Below, faller, low
            {"FALLB", rowEndingWith({12, 9}, 12)},
            {"NEWA", pricedDays(L, L, 3)}, // recent issue, low
            {"NEWB", pricedDays(L, L, 4)},
        },
        3);
}

// These are object names: the fixture finds the lists by them, and the parameterised tests carry
// them in their own names.
const char* const listNames[] = {"movingUpList", "movingDownList",   "risersList",   "fallersList",
                                 "delistedList", "recentIssuesList", "nearHighList", "nearLowList"};

// Puts the four pages 250 pixels apart in one window, over one document, and loads the store last,
// once the dates and the averages of 3 and 5 days are set.
class PageListsTest : public ::testing::Test {
  protected:
    PageListsTest() {
        int left = 0;
        for (QWidget* page :
             std::initializer_list<QWidget*>{&averages, &movers, &delisted, &highsLows}) {
            page->setGeometry(left, 0, 249, 441);
            left += 250;
        }
        window.resize(left, 441);
        movers.setStartDates({2024, 6, 15});
        window.show();
        QApplication::setActiveWindow(&window); // so that a click gives a list the focus
        QTest::mouseClick(averages.recentCrossingCheck(), Qt::LeftButton);
        testing::typeOver(averages.average1Spin(), "3");
        testing::typeOver(averages.average2Spin(), "5");
        harness.setStore(everyListFilled());
    }

    ShareList* list(const char* name) const {
        auto* found = window.findChild<ShareList*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The order of these members matters. The pages use the harness's document and are children of
    // the window, yet they are members too: being declared last they are destroyed first and leave
    // the window, which would otherwise delete them as its children.
    PageHarness harness;
    QWidget window;
    AveragesPage averages{harness.document, &window};
    MoversPage movers{harness.document, &window};
    DelistedPage delisted{harness.document, &window};
    HighsLowsPage highsLows{harness.document, &window};
};

// Other tests click row 1, so a list with a single share would make them fail for the wrong
// reason.
TEST_F(PageListsTest, EveryListHoldsTwoSharesOrMore) {
    for (const char* name : listNames)
        EXPECT_GE(list(name)->count(), 2) << name;
    EXPECT_EQ(testing::itemTexts(movers.risersList()).first(), "DQLHVFVN  1234%");
}

// The share of a row: its first NameWidth characters (risers and fallers add a per cent).
QString shareOf(const ShareList* list, int row) {
    // A row of -1, Qt's value for no current row, gives an empty name.
    return row >= 0 ? list->text(row).left(NameWidth) : QString();
}

// A way the user moves the selection of a list to its second item.
enum class Gesture { RightClick, Drag, DownKey, ClickSelectedAgain };

void choose(ShareList* list, Gesture gesture, ProgramDocument& document) {
    switch (gesture) {
    case Gesture::RightClick:
        testing::clickItem(list, 1, Qt::RightButton);
        break;
    case Gesture::Drag:
        testing::dragAcross(list, 0, 1);
        break;
    case Gesture::DownKey:
        // The click on row 0 gives the list the focus and a row to move from. The key then goes to
        // the widget that has the focus, as it would from a keyboard.
        testing::clickItem(list, 0);
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        break;
    case Gesture::ClickSelectedAgain:
        // The pick in between must differ from the share in row 1, or the second click would prove
        // nothing: where row 1 is FALLA, RISEA is picked instead.
        testing::clickItem(list, 1);
        // Meanwhile a pick in another page's list, which this list does not follow.
        document.selectShare(nameSlot(shareOf(list, 1) == "FALLA    " ? "RISEA" : "FALLA"), false);
        testing::clickItem(list, 1);
        break;
    }
}

// The tuple holds the list name, then the gesture; Combine and the binding in the test rely on
// that order.
class ListChoiceTest : public PageListsTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, Gesture>> {};

TEST_P(ListChoiceTest, TheShareShownSelectedIsTheSelectedShare) {
    const auto [name, gesture] = GetParam();
    ShareList* shown = list(name);
    choose(shown, gesture, harness.document);

    ASSERT_EQ(shown->currentRow(), 1);
    EXPECT_TRUE(shown->isRowSelected(1));
    EXPECT_EQ(testing::selectedName(harness.document), shareOf(shown, shown->currentRow()));
    // A list that allows several selected rows may keep others besides row 1, for example after a
    // drag, so only single-selection lists are held to one.
    if (shown->selectionMode() == QAbstractItemView::SingleSelection) {
        EXPECT_EQ(testing::selectedRows(shown), std::vector<int>{1});
    }
}

std::string gestureName(Gesture gesture) {
    switch (gesture) {
    case Gesture::RightClick:
        return "RightClick";
    case Gesture::Drag:
        return "Drag";
    case Gesture::DownKey:
        return "DownKey";
    case Gesture::ClickSelectedAgain:
        return "ClickSelectedAgain";
    }
    return {};
}

// Eight lists by four gestures give 32 tests. googletest wants unique names made of letters,
// digits and underscores, hence names such as risersList_Drag.
INSTANTIATE_TEST_SUITE_P(EveryList, ListChoiceTest,
                         ::testing::Combine(::testing::ValuesIn(listNames),
                                            ::testing::Values(Gesture::RightClick, Gesture::Drag,
                                                              Gesture::DownKey,
                                                              Gesture::ClickSelectedAgain)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    gestureName(std::get<1>(info.param));
                         });

TEST_F(PageListsTest, HintModeShowsEachListsHelpAndActsOnlyWhereItsRuleSays) {
    const struct {
        const char* name;
        bool acts;
    } cases[] = {
        {"movingUpList", false}, {"movingDownList", false}, {"risersList", false},
        {"fallersList", false},  {"delistedList", true},    {"recentIssuesList", false},
        {"nearHighList", false}, {"nearLowList", true},
    };
    harness.watchHints(&window);
    harness.hintMode = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShareList* shown = list(c.name);
        // Selecting the average first gives each round the same start: a list that does not act
        // leaves it selected, one that acts replaces it with the share in its row 1.
        harness.document.selectCategoryAverage();
        harness.hinted.clear();
        testing::clickItem(shown, 1);
        EXPECT_EQ(harness.hinted, std::vector<QWidget*>{shown});
        EXPECT_EQ(testing::selectedRows(shown), std::vector<int>{1})
            << "the selection moves in hint mode as well";
        EXPECT_EQ(testing::selectedName(harness.document),
                  c.acts ? shareOf(shown, 1)
                         : QString::fromStdString(allAvgStr(ShareScope::AllShares)));
    }
}

TEST_F(PageListsTest, PressOnAPageBackgroundShowsThePageTopic) {
    const struct {
        QWidget* page;
        int topic;
    } cases[] = {{&averages, 180}, {&movers, 260}, {&delisted, 340}, {&highsLows, 430}};
    harness.watchHints(&window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->objectName().toStdString());
        // The point lies near the lower right corner of a 249 by 441 page. If a control covered
        // it, a user's press there would reach that control and not the background.
        const QPoint blank(240, 430);
        ASSERT_EQ(c.page->childAt(blank), nullptr);
        harness.hinted.clear();
        harness.hintedTopics.clear();
        harness.hintMode = false;
        QTest::mouseClick(c.page, Qt::LeftButton, {}, blank);
        EXPECT_TRUE(harness.hinted.empty());

        harness.hintMode = true;
        QTest::mouseClick(c.page, Qt::LeftButton, {}, blank);
        EXPECT_EQ(harness.hinted, std::vector<QWidget*>{c.page});
        EXPECT_EQ(harness.hintedTopics, std::vector<int>{c.topic});
    }
    EXPECT_TRUE(harness.rightControls.isEmpty());
}

TEST_F(PageListsTest, ItemsShowWholeAtTheDesignSizes) {
    QCoreApplication::processEvents(); // the lists lay out their items later
    for (const char* name : listNames) {
        SCOPED_TRACE(name);
        const ShareList* shown = list(name);
        EXPECT_EQ(shown->textElideMode(), Qt::ElideNone);
        // Qt's item views leave the focus frame margin plus one pixel on each side of the text, so
        // both sides count towards the width.
        const int margins = 2 * (shown->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        // This is the furthest right that scrolling can bring into view: a viewport of 100 with a
        // scroll maximum of 20 reaches 120.
        const int reach = shown->viewport()->width() + shown->horizontalScrollBar()->maximum();
        for (int row = 0; row < shown->count(); ++row) {
            const QString text = shown->text(row);
            const int width = shown->fontMetrics().horizontalAdvance(text) + margins;
            EXPECT_LE(width, reach) << text.toStdString();
            // A row wider than the viewport is accepted only where the list may show a scroll bar
            // to reach the rest.
            if (width > shown->viewport()->width()) {
                EXPECT_NE(shown->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff)
                    << text.toStdString();
            }
        }
    }
}

} // namespace
} // namespace sv
