/*
 * Checks a strip with one column per day, dates above prices: which cells get filled, where
 * scrolling comes to rest and how a typed price is accepted or refused. PriceGridTest reads the
 * cells and the picture of a grid on its own. PriceEditTest sets the grid between two controls in
 * an active window and sends keys to whatever has the focus, so editor, focus and the
 * priceCorrected signal are tested together. Most expected texts follow from dayNumbered, where a
 * price tells its day. The last two tests cover the title label and the subject built from the
 * program's selection.
 */
#include "chart/ui/chart_selection.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/price_grid.h"
#include "fake_hints.h"
#include "support/chart_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sv {
namespace {

using testing::pence;

// Day d is priced d pence, with a quarter on odd days; day 5 has no price.
ChartSubject dayNumbered() {
    return testing::shareOf([](int d) { return d == 5 ? PackedPrice{0} : pence(d + 1, d % 2); });
}

struct PriceGridTest : ::testing::Test {
    // Declared before the hints, so the hint mode is deleted while the grid still exists.
    PriceGrid grid;
    testing::FakeHints hints{&grid};
    PriceGridTest() {
        grid.resize(441, 54);
        grid.show();
    }
    QString text(int row, int day) const {
        const QTableWidgetItem* item = grid.item(row, day);
        // A column that has not been filled has no item; an empty text stands for that here.
        return item ? item->text() : QString();
    }
    // The division drops a column that is only partly in view.
    int fullyShown() const { return grid.viewport()->width() / PriceGrid::ColumnWidth; }
};

TEST_F(PriceGridTest, IsAStripOfTwoRowsAndOneColumnPerDay) {
    EXPECT_EQ(grid.objectName(), "priceGrid");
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
    // Columns 0 to last - 1 are wholly in view, so last is the one extra column that must be
    // filled and last + 1 must still be empty.
    const int last = fullyShown();
    // Keeps day 5, the one without a price, among the columns in view.
    ASSERT_GE(last, 7);
    EXPECT_EQ(text(0, 0), "3/7/06");
    EXPECT_EQ(text(1, 0), "1");
    EXPECT_EQ(text(1, 1), QString::fromUtf8("2\u00BC"));
    EXPECT_EQ(text(1, 5), "-");
    EXPECT_EQ(text(1, last),
              QString::number(last + 1) + (last % 2 ? QString::fromUtf8("\u00BC") : ""));
    EXPECT_EQ(text(1, last + 1), "");

    grid.horizontalScrollBar()->setValue(300);
    EXPECT_EQ(text(1, 300), "301");
    // 300 is even, so 300 + last is odd exactly when last is, and the same test decides whether
    // the quarter is shown.
    EXPECT_EQ(text(1, 300 + last),
              QString::number(301 + last) + (last % 2 ? QString::fromUtf8("\u00BC") : ""));
    EXPECT_EQ(text(1, 301 + last), "");
}

TEST_F(PriceGridTest, LatestDayShowsLastDateAndPrice) {
    ChartSubject share = dayNumbered();
    share.dates[DayCount - 1] = packDate(14, 7, 6);
    share.prices[DayCount - 1] = pence(41, 2);
    grid.populatePriceGrid(share);
    grid.showLatestDay();
    EXPECT_EQ(grid.currentColumn(), DayCount - 1);
    EXPECT_EQ(text(0, DayCount - 1), "14/7/06");
    EXPECT_EQ(text(1, DayCount - 1), QString::fromUtf8("41\u00BD"));
}

// Returns the columns of the picture where a vertical grid line crosses the whole price row.
std::vector<int> gridLines(const QImage& viewport) {
    // The bottom row of the price cells is itself a grid line, so a pixel from its middle supplies
    // the line colour whatever the style.
    const QColor line = viewport.pixelColor(viewport.width() / 2, 2 * PriceGrid::RowHeight - 1);
    std::vector<int> columns;
    for (int x = 0; x < viewport.width(); ++x) {
        bool whole = true;
        // Stops one row short of that bottom line, where every column would match. A single pixel
        // of another colour, such as the background between strokes of text, rules a column out.
        for (int y = PriceGrid::RowHeight; y < 2 * PriceGrid::RowHeight - 1 && whole; ++y)
            whole = viewport.pixelColor(x, y) == line;
        if (whole) columns.push_back(x);
    }
    return columns;
}

TEST_F(PriceGridTest, ScrolledToTheEndItStartsAtAWholeColumn) {
    grid.populatePriceGrid(dayNumbered());
    // These widths leave different remainders after whole columns of 51 pixels; the strip must
    // still begin with a whole column and leave any spare space on the right.
    for (int width : {441, 334, 400, 461, 500, 1000}) {
        grid.resize(width, 54);
        grid.showLatestDay();
        const int shown = fullyShown();
        const int left = grid.columnAt(0);
        EXPECT_EQ(left, DayCount - shown) << width;
        EXPECT_EQ(grid.columnViewportPosition(left), 0) << width;
        EXPECT_LE(grid.columnViewportPosition(DayCount - 1) + PriceGrid::ColumnWidth,
                  grid.viewport()->width())
            << width;
        // In the picture: a grid line closes every column shown, the first and the latest too.
        std::vector<int> expected;
        // Each column ends with its line, so eight columns give 50, 101 and so on up to 407. A
        // line in the spare space at the right would make the lists differ.
        for (int i = 1; i <= shown; ++i)
            expected.push_back(i * PriceGrid::ColumnWidth - 1);
        EXPECT_EQ(gridLines(grid.viewport()->grab().toImage()), expected) << width;
        EXPECT_EQ(text(1, left),
                  QString::number(left + 1) + (left % 2 ? QString::fromUtf8("\u00BC") : ""))
            << width;
    }
    // The scroll bar counts columns, not pixels: the value 100 puts column 100 at the left edge.
    grid.horizontalScrollBar()->setValue(100);
    EXPECT_EQ(grid.columnViewportPosition(100), 0);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    EXPECT_EQ(grid.columnViewportPosition(grid.columnAt(0)), 0) << "the scroll bar's end, too";
}

TEST_F(PriceGridTest, AnotherSubjectRewritesTheColumnsInViewAtOnce) {
    grid.populatePriceGrid(dayNumbered());
    // Scrolling there and back fills the columns around 100 from the first subject, so that stale
    // text exists when the subject changes.
    grid.horizontalScrollBar()->setValue(100);
    grid.horizontalScrollBar()->setValue(0);
    grid.populatePriceGrid(testing::averageOf([](int) { return 12.7f; }));
    // 12.7 is shown to the nearest quarter, 12.75.
    EXPECT_EQ(text(1, 0), QString::fromUtf8("12\u00BE"));
    EXPECT_EQ(text(1, 100), "101"); // out of view: written when it scrolls in
    grid.horizontalScrollBar()->setValue(100);
    EXPECT_EQ(text(1, 100), QString::fromUtf8("12\u00BE"));
    // The prices of an average cannot be edited, unlike those of a share, and a date cannot even
    // be selected.
    EXPECT_FALSE(grid.item(1, 100)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.item(0, 100)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable));
}

// The strip between two other controls of a window, as the user meets it.
struct PriceEditTest : ::testing::Test {
    QWidget window;
    // The three controls are created in this order, which makes it the order of the Tab key.
    QLineEdit* before = new QLineEdit(&window);
    PriceGrid* grid = new PriceGrid(&window);
    QPushButton* after = new QPushButton(QStringLiteral("After"), &window);
    QSignalSpy corrected{grid, &PriceGrid::priceCorrected};

    PriceEditTest() {
        before->setGeometry(8, 8, 100, 20);
        grid->setGeometry(8, 40, 441, 54);
        after->setGeometry(8, 100, 80, 24);
        // Strong focus takes both Tab and clicks, whatever a platform's default for buttons is.
        after->setFocusPolicy(Qt::StrongFocus);
        window.resize(460, 140);
        window.show();
        window.activateWindow();
        // Keys are sent to the focus widget, which is null until the window is active. EXPECT is
        // used because ASSERT returns from its function and cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->populatePriceGrid(dayNumbered());
    }
    ~PriceEditTest() override {
        // An error box does not block the test, so one may still be open when a check fails early.
        for (auto* box : grid->findChildren<QMessageBox*>())
            box->close();
    }
    // Needs a filled cell: there is no test for null here or in centreOf, so the day must be in
    // view.
    QString text(int day) const { return grid->item(1, day)->text(); }
    QPoint centreOf(int day) const { return grid->visualItemRect(grid->item(1, day)).center(); }
    void clickCell(int day) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(day));
    }
    // Types as the user does: each key goes to whatever has the focus.
    static void type(const QString& keys) {
        for (QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }
    // Lets queued work run too, as the event loop would before the next key.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    // Whether a cell's editor has the focus.
    bool editing() const {
        QWidget* focus = QApplication::focusWidget();
        // The control before the grid is a line edit as well, so the type alone would not tell an
        // open cell editor from it.
        return qobject_cast<QLineEdit*>(focus) && grid->isAncestorOf(focus);
    }
};

TEST_F(PriceEditTest, EnterStoresTheTypedPriceInEitherLocale) {
    struct Case {
        const char* typed;
        PackedPrice cell;
        const char* shown;
    } cases[] = {{"41,5", pence(41, 2), "41\u00BD"},
                 {"41.5", pence(41, 2), "41\u00BD"},
                 {"41\xBD", pence(41, 2), "41\u00BD"},
                 {"\xBD", pence(0, 2), "\u00BD"},
                 {"41,9", pence(42), "42"},
                 {"-", 0, "-"},
                 {"0", 0, "-"}};
    // Holds the default locale of the moment, which is put back after the loop so that other tests
    // are not affected.
    const QLocale saved;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::KeypadModifier}) {
                SCOPED_TRACE(locale.name().toStdString() + " " + c.typed);
                grid->populatePriceGrid(dayNumbered());
                corrected.clear();
                clickCell(3);
                type(QString::fromLatin1(c.typed));
                ASSERT_TRUE(editing());
                // The main Return key and the Enter key of the number pad are separate key codes,
                // and both must store the price.
                press(modifiers ? Qt::Key_Enter : Qt::Key_Return, modifiers);
                EXPECT_FALSE(editing());
                ASSERT_EQ(corrected.count(), 1);
                EXPECT_EQ(corrected.at(0).at(1).toInt(), 3);
                EXPECT_EQ(corrected.at(0).at(2).value<quint16>(), c.cell);
                EXPECT_EQ(text(3), QString::fromUtf8(c.shown));
                EXPECT_EQ(grid->subject().prices[3], c.cell);
            }
        }
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(grid->findChild<QMessageBox*>("priceCorrectionError"), nullptr);
}

TEST_F(PriceEditTest, TheSamePriceAgainStoresNothing) {
    clickCell(4);
    // Day 4 already costs 5 pence. The comparison is between prices, not texts, so "5.0" counts as
    // no change.
    type("5.0");
    press(Qt::Key_Return);
    EXPECT_EQ(corrected.count(), 0);
    EXPECT_EQ(text(4), "5");
}

TEST_F(PriceEditTest, LeavingTheCellAnyOtherWayKeepsItAsItWas) {
    struct Case {
        const char* how;
        std::function<void(PriceEditTest&)> leave;
    };
    const Case cases[] = {
        {"Escape", [](PriceEditTest&) { press(Qt::Key_Escape); }},
        {"a click on another cell", [](PriceEditTest& t) { t.clickCell(6); }},
        {"a click on another control",
         [](PriceEditTest& t) { QTest::mouseClick(t.before, Qt::LeftButton); }},
        {"the focus moved away", [](PriceEditTest& t) { t.after->setFocus(Qt::OtherFocusReason); }},
        {"Tab", [](PriceEditTest&) { press(Qt::Key_Tab); }},
        {"Shift+Tab", [](PriceEditTest&) { press(Qt::Key_Backtab, Qt::ShiftModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The case before may have left the focus on another control.
        grid->setFocus();
        clickCell(4);
        type("99");
        ASSERT_TRUE(editing());
        c.leave(*this);
        EXPECT_FALSE(editing());
        EXPECT_EQ(text(4), "5");
        EXPECT_EQ(grid->subject().prices[4], pence(5));
        // The spy is not cleared between the cases, so zero covers all of them so far.
        EXPECT_EQ(corrected.count(), 0);
    }
}

TEST_F(PriceEditTest, TabMovesToTheNextControlAndShiftTabToThePrevious) {
    clickCell(4);
    press(Qt::Key_Tab);
    // Tab leaves the whole strip at once instead of going to the next day.
    EXPECT_EQ(QApplication::focusWidget(), after);
    clickCell(4);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    // Out of an open editor too, leaving the cell as it was.
    clickCell(4);
    type("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(text(4), "5");
}

TEST_F(PriceEditTest, OnlyTheStartOfAPriceF2OrADoubleClickOpensTheEditor) {
    clickCell(4);
    type("x");
    EXPECT_FALSE(editing());
    EXPECT_EQ(text(4), "5");
    press(Qt::Key_F2);
    ASSERT_TRUE(editing());
    // F2 opens the editor on the price already there.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), "5");
    press(Qt::Key_Escape);
    // A double click's first press and release, then what QTest sends as its second half.
    clickCell(6);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centreOf(6));
    EXPECT_TRUE(editing());
    press(Qt::Key_Escape);
    EXPECT_EQ(corrected.count(), 0);
}

TEST_F(PriceEditTest, TextThatIsNotAPriceIsRefusedAndChangesNothing) {
    const struct {
        const char* typed;
        const char* says;
    } cases[] = {
        {"4x", "is not a price"},
        {"1,250", "is ambiguous"}, // 1250 pence, or 1.25: never stored as 1\u00BCp
    };
    for (const auto& c : cases) {
        clickCell(2);
        type(c.typed);
        // The key call returns while the error box is still open, so the box can be examined and
        // closed below.
        press(Qt::Key_Return);
        EXPECT_EQ(corrected.count(), 0) << c.typed;
        EXPECT_EQ(text(2), "3") << c.typed;
        EXPECT_EQ(grid->subject().prices[2], pence(3)) << c.typed;
        auto* box = grid->findChild<QMessageBox*>("priceCorrectionError");
        ASSERT_NE(box, nullptr) << c.typed;
        EXPECT_TRUE(box->text().contains(QStringLiteral("\"%1\" %2").arg(c.typed, c.says)))
            << box->text().toStdString();
        box->close(); // as OK does; the window takes the focus back
        window.activateWindow();
        // The next round sends its keys to the focus widget again, so the window must be active
        // before it starts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
}

TEST_F(PriceGridTest, HintModeAsksForHelp) {
    hints.on = true;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(10, 25));
    ASSERT_EQ(hints.asked.size(), 1u);
    // The click lands on the viewport, but help must be asked for the grid, which carries the
    // topic.
    EXPECT_EQ(hints.asked[0], &grid);
}

TEST(GraphTitleLabel, ShowsTheTitleAsWritten) {
    QWidget window;
    QLabel* title = makeGraphTitleLabel(&window);
    EXPECT_EQ(window.findChild<QLabel*>("graphTitleLabel"), title);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 16);
    ChartSubject share = dayNumbered();
    share.name = nameSlot("AT&T");
    // From 42.75 to 41.5 is a fall of 1.25, or 2.92 percent, shown as -3%. The ampersand in the
    // name must come back single, not doubled or dropped.
    share.prices[DayCount - 2] = pence(42, 3);
    share.prices[DayCount - 1] = pence(41, 2);
    showGraphTitle(title, share);
    EXPECT_EQ(title->text(), QString::fromUtf8("AT&T (-3% @ 41\u00BDp)"));
}

TEST(ChartSubjectOf, FollowsTheSelection) {
    ProgramState state;
    state.store.appendShare("ACME");
    state.store.appendShare("BETA");
    // Only the second row gets this price, so a subject taken from the first share would be
    // noticed.
    state.store.priceRows[1].fill(pence(7));
    state.scope.scope = ShareScope::NowPenny;
    state.categoryAverage.fill(3.5f);
    state.selectedShareName = nameSlot("BETA");
    state.selectedShare = 1;
    ChartSubject subject = chartSubjectOf(state);
    EXPECT_FALSE(subject.categoryAverage);
    EXPECT_EQ(subject.name, nameSlot("BETA"));
    EXPECT_EQ(subject.prices[0], pence(7));

    // selectedShare still points at BETA: the name alone turns the subject into the average of the
    // category.
    state.selectedShareName = "NowPennyAvg";
    subject = chartSubjectOf(state);
    EXPECT_TRUE(subject.categoryAverage);
    EXPECT_EQ(subject.name, "NowPennyAvg");
    EXPECT_EQ(subject.average[0], 3.5f);
}

} // namespace
} // namespace sv
