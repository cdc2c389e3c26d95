#include "chart/chart_fixture.h"
#include "chart/ui/chart_selection.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/price_grid.h"
#include "fake_hints.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::pence;

// Day d is priced d pence, with a quarter on odd days; day 5 has no price.
ChartSubject dayNumbered() {
    return testing::shareOf([](int d) { return d == 5 ? PackedPrice{0} : pence(d + 1, d % 2); });
}

struct PriceGridTest : ::testing::Test {
    testing::FakeHints hints;
    PriceGrid grid{nullptr, &hints};
    PriceGridTest() {
        grid.resize(441, 54);
        grid.show();
    }
    QString text(int row, int day) const {
        const QTableWidgetItem* item = grid.item(row, day);
        return item ? item->text() : QString();
    }
    int fullyShown() const { return grid.viewport()->width() / PriceGrid::ColumnWidth; }
};

TEST_F(PriceGridTest, IsAStripOfTwoRowsAndOneColumnPerDay) {
    EXPECT_EQ(grid.objectName(), "grdPrice");
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), DayCount);
    EXPECT_EQ(grid.columnWidth(300), 51);
    EXPECT_EQ(grid.rowHeight(0), 16);
    EXPECT_EQ(grid.rowHeight(1), 16);
    EXPECT_EQ(grid.property("helpTopic").toInt(), 150);
    EXPECT_FALSE(grid.horizontalScrollBar()->isHidden());
}

TEST_F(PriceGridTest, FillsOnlyTheColumnsInViewAndOneMore) {
    ChartSubject share = dayNumbered();
    share.dates[0] = packDate(3, 7, 6);
    grid.populatePriceGrid(share);
    const int last = fullyShown();
    ASSERT_GE(last, 7);
    EXPECT_EQ(text(0, 0), "3/7/06");
    EXPECT_EQ(text(1, 0), "1");
    EXPECT_EQ(text(1, 1), QString::fromUtf8("2\u00BC"));
    EXPECT_EQ(text(1, 5), "-");
    EXPECT_EQ(text(1, last), QString::number(last + 1) + (last % 2 ? QString::fromUtf8("\u00BC") : ""));
    EXPECT_EQ(text(1, last + 1), "");

    grid.horizontalScrollBar()->setValue(300);
    EXPECT_EQ(text(1, 300), "301");
    EXPECT_EQ(text(1, 300 + last), QString::number(301 + last) + (last % 2 ? QString::fromUtf8("\u00BC") : ""));
    EXPECT_EQ(text(1, 301 + last), "");
}

TEST_F(PriceGridTest, LatestDayShowsLastDateAndPrice) {
    ChartSubject share = dayNumbered();
    share.dates[DayCount - 1] = packDate(14, 7, 6);
    share.prices[DayCount - 1] = pence(41, 2);
    grid.populatePriceGrid(share);
    grid.showLatestDay();
    EXPECT_EQ(grid.currentColumn(), DayCount - 1);
    EXPECT_EQ(grid.columnAt(grid.viewport()->width() - 1), DayCount - 1);
    EXPECT_EQ(text(0, DayCount - 1), "14/7/06");
    EXPECT_EQ(text(1, DayCount - 1), QString::fromUtf8("41\u00BD"));
}

TEST_F(PriceGridTest, AnotherSubjectRewritesTheColumnsInViewAtOnce) {
    grid.populatePriceGrid(dayNumbered());
    grid.horizontalScrollBar()->setValue(100);
    grid.horizontalScrollBar()->setValue(0);
    grid.populatePriceGrid(testing::averageOf([](int) { return 12.7f; }));
    EXPECT_EQ(text(1, 0), QString::fromUtf8("12\u00BE"));
    EXPECT_EQ(text(1, 100), "101"); // out of view: written when it scrolls in
    grid.horizontalScrollBar()->setValue(100);
    EXPECT_EQ(text(1, 100), QString::fromUtf8("12\u00BE"));
    EXPECT_FALSE(grid.item(1, 100)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.item(0, 100)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable));
}

TEST_F(PriceGridTest, EnterCommitsACorrectedPrice) {
    grid.populatePriceGrid(dayNumbered());
    QSignalSpy corrected(&grid, &PriceGrid::priceCorrected);
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setCurrentCell(1, 3);
    QTest::keyClick(&grid, '4'); // typing over a price cell opens its editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, &grid);
    QTest::keyClicks(editor, "1.9");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the item view commits in a queued call
    ASSERT_EQ(corrected.count(), 1);
    EXPECT_EQ(corrected.at(0).at(1).toInt(), 3);
    EXPECT_EQ(corrected.at(0).at(2).value<quint16>(), pence(42));
    EXPECT_EQ(text(1, 3), "42");
    EXPECT_EQ(grid.subject().prices[3], pence(42));

    grid.item(1, 4)->setText("5.0"); // the price it had: nothing to store
    EXPECT_EQ(corrected.count(), 1);
    EXPECT_EQ(text(1, 4), "5");
    grid.item(1, 4)->setText(QString::fromUtf8("7\u00BE"));
    ASSERT_EQ(corrected.count(), 2);
    EXPECT_EQ(corrected.at(1).at(2).value<quint16>(), pence(7, 3));
}

TEST_F(PriceGridTest, TextThatIsNotAPriceIsRefusedAndChangesNothing) {
    grid.populatePriceGrid(dayNumbered());
    QSignalSpy corrected(&grid, &PriceGrid::priceCorrected);
    grid.item(1, 2)->setText("abc");
    EXPECT_EQ(corrected.count(), 0);
    EXPECT_EQ(text(1, 2), "3");
    auto* box = grid.findChild<QMessageBox*>("priceCorrectionError");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("abc"));
    box->close();
}

TEST_F(PriceGridTest, HintModeAsksForHelp) {
    hints.on = true;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(10, 25));
    ASSERT_EQ(hints.asked.size(), 1u);
    EXPECT_EQ(hints.asked[0], &grid);
}

TEST(GraphTitleLabel, ShowsTheTitleAsWritten) {
    QWidget window;
    QLabel* title = makeGraphTitleLabel(&window);
    EXPECT_EQ(window.findChild<QLabel*>("lblGraphTitle"), title);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 16);
    ChartSubject share = dayNumbered();
    share.name = nameSlot("AT&T");
    share.prices[DayCount - 2] = pence(42, 3);
    share.prices[DayCount - 1] = pence(41, 2);
    showGraphTitle(title, share);
    EXPECT_EQ(title->text(), QString::fromUtf8("AT&T (-3% @ 41\u00BDp)"));
}

TEST(ChartSubjectOf, FollowsTheSelection) {
    ProgramState state;
    state.store.appendShare("ACME");
    state.store.appendShare("BETA");
    state.store.priceRows[1].fill(pence(7));
    state.scope.scope = ShareScope::NowPenny;
    state.categoryAverage.fill(3.5f);
    state.selectedShareName = nameSlot("BETA");
    state.selectedShare = 1;
    ChartSubject subject = chartSubjectOf(state);
    EXPECT_FALSE(subject.categoryAverage);
    EXPECT_EQ(subject.name, nameSlot("BETA"));
    EXPECT_EQ(subject.prices[0], pence(7));

    state.selectedShareName = "NowPennyAvg";
    subject = chartSubjectOf(state);
    EXPECT_TRUE(subject.categoryAverage);
    EXPECT_EQ(subject.name, "NowPennyAvg");
    EXPECT_EQ(subject.average[0], 3.5f);
}

} // namespace
} // namespace sv
