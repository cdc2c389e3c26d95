/*
 * Works a MoversPage with keys, list clicks and the drop-down calendars, and checks the risers,
 * the fallers and the dates it settles on. The fixture dates the page at 15 June 2024 and then
 * loads a market whose last stored day is 14 June, so the lists are built when a test begins. A
 * date set on a picker takes effect at the next rebuild, which choosing a period or closing a
 * calendar brings about, so tests set dates first.
 */
#include "analysis/ui/movers_page.h"
#include "support/analysis_fixture.h"
#include "support/page_harness.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::PageHarness;
using testing::rowEndingWith;

// Chooses the period as the keys do: Home, then Down to the item; each step acts.
void choosePeriod(QComboBox* combo, int index) {
    // Home gives a known start at item 0 whatever was chosen before. Index 3 then passes Day and
    // Week on the way to Month.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Opens the picker's drop-down calendar with a click on its arrow.
QWidget* openCalendar(QDateEdit* picker) {
    QTest::mouseClick(picker, Qt::LeftButton, {},
                      QPoint(picker->width() - 4, picker->height() / 2));
    QWidget* popup = picker->calendarWidget()->window();
    EXPECT_TRUE(popup->isVisible()) << "the calendar did not open";
    return popup;
}

enum class Closing { ChosenDay, Escape, ClickOutside };

// Closes the open calendar the way given, and lets the picker's close-up run.
void closeCalendar(QDateEdit* picker, Closing how) {
    QWidget* popup = picker->calendarWidget()->window();
    auto* days = picker->calendarWidget()->findChild<QAbstractItemView*>();
    switch (how) {
    case Closing::ChosenDay:
        // Return takes the day already current in the calendar, so the picker keeps the date it
        // had on opening.
        QTest::keyClick(days, Qt::Key_Return);
        break;
    case Closing::Escape:
        QTest::keyClick(days, Qt::Key_Escape);
        break;
    case Closing::ClickOutside:
        // While the calendar is open it takes every click; one outside its frame closes it.
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-30, popup->height() / 2));
        break;
    }
    // The popup has to be gone before events are processed. The picker's close-up runs after that,
    // and without it the caller would read dates and lists from before the close.
    EXPECT_FALSE(popup->isVisible()) << "the calendar did not close";
    QCoreApplication::processEvents();
}

const struct {
    const char* name;
    Closing how;
} closings[] = {
    {"a chosen day", Closing::ChosenDay},
    {"Escape", Closing::Escape},
    {"a click outside", Closing::ClickOutside},
};

class MoversPageTest : public ::testing::Test {
  protected:
    MoversPageTest() {
        page.setStartDates({2024, 6, 15});
        page.show();
        // The listed prices end on 14 June, so the default comparison is 13 against 14 June: GONE
        // goes from 40 to 50, or 25%. WEEK lists seven prices, which puts its 10 on 8 June and 30
        // from the 9th on; it drops out of a comparison that starts later than the 8th.
        harness.setStore(testing::dailyMarket(
            {
                {"GONE", rowEndingWith({40, 50}, 40)}, // delisted, still priced
                {"EVEN", rowEndingWith({200, 201}, 200)},
                {"TWO", rowEndingWith({200, 205}, 200)},
                {"alpha", rowEndingWith({20, 23}, 20)},
                {"Beta", rowEndingWith({20, 23}, 20)},
                {"FALL", rowEndingWith({20, 17}, 20)},
                {"WEEK", rowEndingWith({10, 30, 30, 30, 30, 30, 30}, 10)},
            },
            1));
    }

    PageHarness harness;
    MoversPage page{harness.document};
};

TEST_F(MoversPageTest, EachDateBoxShowsItsWholeDate) {
    for (QDateEdit* picker : {page.fromPicker(), page.toPicker()}) {
        picker->setDate({2026, 12, 17});
        const int text = picker->fontMetrics().horizontalAdvance(picker->text());
        EXPECT_GE(picker->width(), picker->sizeHint().width()) << picker->text().toStdString();
        EXPECT_GT(picker->width(), text) << picker->text().toStdString();
    }
}

TEST_F(MoversPageTest, StartsFromYesterdayToTodayByTheDay) {
    MoversPage fresh(harness.document);
    EXPECT_EQ(fresh.objectName(), "moversPage");
    EXPECT_EQ(fresh.toPicker()->date(), QDate::currentDate());
    EXPECT_EQ(fresh.fromPicker()->date(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(fresh.periodBox()->currentText(), "Day");
    EXPECT_EQ(fresh.periodBox()->count(), 8);
    EXPECT_EQ(fresh.periodBox()->itemText(0), "As above");
    EXPECT_EQ(fresh.periodBox()->itemText(7), "Three years");
    EXPECT_EQ(fresh.risersLabel()->text(), "Risers");
    EXPECT_FALSE(fresh.risersList()->isSorted());
}

// A half per cent is not rounded up: TWO moves from 200 to 205, or 2.5%, and shows 2%, while EVEN
// gains 0.5% and is in neither list. Beta and alpha tie at 15% and go by name with capitals first,
// although the fixture loads alpha earlier. Falls are shown without a sign.
TEST_F(MoversPageTest, ListsChangesLargestFirstWithTheirPercentages) {
    // 14 to 15 June: the last stored day (the 14th) against the one before.
    EXPECT_EQ(testing::itemTexts(page.risersList()),
              (QStringList{"GONE      25%", "Beta      15%", "alpha     15%", "TWO       2%"}));
    EXPECT_EQ(testing::itemTexts(page.fallersList()), QStringList{"FALL      15%"});
    EXPECT_EQ(page.risersLabel()->text(), "Risers (4)");
    EXPECT_EQ(page.fallersLabel()->text(), "Fallers (1)");
}

TEST_F(MoversPageTest, FixedPeriodsCountBackFromTheFinishingDate) {
    choosePeriod(page.periodBox(), 2);
    ASSERT_EQ(page.periodBox()->currentText(), "Week");
    EXPECT_EQ(page.fromPicker()->date(), QDate(2024, 6, 8));
    EXPECT_EQ(testing::itemTexts(page.risersList()).first(), "WEEK      200%");

    // February has no 31st, so one month back lands on its last day, the 29th in 2024. The steps
    // through Day and Week do not add up, because each counts from the finish and not from the
    // start it finds.
    page.toPicker()->setDate({2024, 3, 31});
    choosePeriod(page.periodBox(), 3);
    ASSERT_EQ(page.periodBox()->currentText(), "Month");
    EXPECT_EQ(page.fromPicker()->date(), QDate(2024, 2, 29));

    page.fromPicker()->setDate({2024, 1, 2});
    choosePeriod(page.periodBox(), 0); // As above: the pickers stay as they are
    EXPECT_EQ(page.fromPicker()->date(), QDate(2024, 1, 2));
}

// With no stored day before the finish there is nothing to compare, so the lists are emptied
// instead of keeping the rows of the previous rebuild.
TEST_F(MoversPageTest, FinishBeforeTheSecondStoredDayEmptiesTheLists) {
    page.toPicker()->setDate({2020, 1, 1});
    page.fromPicker()->setDate({2019, 1, 1});
    choosePeriod(page.periodBox(), 0);
    EXPECT_EQ(page.risersList()->count() + page.fallersList()->count(), 0);
    EXPECT_EQ(page.risersLabel()->text(), "Risers (0)");
    EXPECT_EQ(page.fallersLabel()->text(), "Fallers (0)");
}

TEST_F(MoversPageTest, StartingCloseUpKeepsTheStartBeforeTheFinishHoweverItCloses) {
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        choosePeriod(page.periodBox(), 2); // Week: lists of 8 to 15 June
        // These five include WEEK, which did not move from 13 to 14 June. The count of 4 after the
        // close therefore proves that the lists were rebuilt.
        ASSERT_EQ(page.risersLabel()->text(), "Risers (5)");
        page.fromPicker()->setDate({2024, 6, 20}); // typed: takes effect at the next rebuild
        openCalendar(page.fromPicker());
        closeCalendar(page.fromPicker(), closing.how);
        // 20 June lies past the finish of the 15th, so the start is pulled back to the day before
        // it.
        EXPECT_EQ(page.fromPicker()->date(), QDate(2024, 6, 14));
        EXPECT_EQ(page.periodBox()->currentText(), "As above");
        EXPECT_EQ(page.risersLabel()->text(), "Risers (4)")
            << "the last stored day against the one before";
    }
}

TEST_F(MoversPageTest, FinishingCloseUpCountsThePeriodBackHoweverItCloses) {
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        page.setStartDates({2024, 6, 15});
        // Raised far beyond today, so that finding today's date as the limit afterwards proves the
        // close-up set it.
        page.toPicker()->setMaximumDate({9999, 12, 31});
        page.toPicker()->setDate({2024, 6, 9}); // typed: takes effect at the next rebuild
        openCalendar(page.toPicker());
        closeCalendar(page.toPicker(), closing.how);
        EXPECT_EQ(page.toPicker()->maximumDate(), QDate::currentDate());
        EXPECT_EQ(page.fromPicker()->date(), QDate(2024, 6, 8)) << "one day back, as chosen";
        EXPECT_EQ(page.periodBox()->currentText(), "Day");
        // 8 to 9 June: only WEEK moved, from 10 to 30.
        EXPECT_EQ(testing::itemTexts(page.risersList()), QStringList{"WEEK      200%"});
    }
}

TEST_F(MoversPageTest, SelectionFollowsTheShareByItsExactName) {
    // Row 3 is TWO, the smallest riser. Names reach the harness padded to nine characters, and a
    // pick in the fallers clears the selection in the risers.
    testing::clickItem(page.risersList(), 3);
    EXPECT_EQ(harness.rightControls, QStringList{"TWO      "});
    testing::clickItem(page.risersList(), 0);
    testing::clickItem(page.fallersList(), 0);
    EXPECT_EQ(harness.rightControls, (QStringList{"TWO      ", "GONE     ", "FALL     "}));
    EXPECT_TRUE(page.risersList()->selectedRows().empty());

    harness.document.selectShare(nameSlot("alpha"), true);
    EXPECT_EQ(page.risersList()->currentRow(), 2);
    EXPECT_EQ(page.fallersList()->currentRow(), -1);
    harness.document.selectShare(nameSlot("ALPHA"), true);
    EXPECT_EQ(page.risersList()->currentRow(), -1) << "compared with regard to case";
}

TEST_F(MoversPageTest, HintModeClickOnAListDoesNotSelectTheShare) {
    harness.watchHints(&page);
    harness.hintMode = true;
    // The row highlight still moves; what hint mode holds back is passing the share on.
    testing::clickItem(page.risersList(), 0);
    EXPECT_TRUE(harness.rightControls.isEmpty());
    EXPECT_EQ(testing::selectedRows(page.risersList()), std::vector<int>{0});
    EXPECT_EQ(harness.hinted, std::vector<QWidget*>{page.risersList()});
}

TEST_F(MoversPageTest, ResizeFollowsThePageHeight) {
    page.resizeForPageHeight(310);
    EXPECT_EQ(page.risersList()->height(), 173);
    EXPECT_EQ(page.fallersList()->height(), 173);
}

} // namespace
} // namespace sv
