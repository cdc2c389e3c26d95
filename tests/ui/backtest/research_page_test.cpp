// The research tools of the Backtest page, driven as a user drives them.
#include "backtest/backtest_run.h"
#include "backtest/backtest_statistics.h"
#include "backtest/research/market_ranking.h"
#include "backtest/ui/statistics_panel.h"
#include "backtest_page_fixture.h"
#include "chart/ui/chart_selection.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace sv {
namespace {

using testing::BacktestPageTest;

// Random walks in quarter pence, each with pairs that gain; the list reads ASH, ELM, OAK.
PriceStore walkMarket() {
    std::vector<testing::NamedRow> rows;
    // The first entry is written as a std::pair to give the list its type; the others can then be
    // plain braces. The shares are added in an order other than the list's, so a test that
    // confuses the two orders fails.
    for (const auto& [name, seed] : {std::pair{"OAK", 1u}, {"ELM", 2u}, {"ASH", 3u}}) {
        // Each share has an engine of its own, so its walk depends on its seed alone and stays the
        // same when other shares are added or removed.
        std::mt19937 random(seed);
        testing::NamedRow share{name, {}};
        int quarters = 800;
        for (PackedPrice& cell : share.row) {
            // Steps run from -30 to +30 quarters and the floor is 4 quarters, one penny: at 20 a
            // draw of 0 gives -10, which becomes 4.
            quarters = std::max(4, quarters + static_cast<int>(random() % 61) - 30);
            cell = packQuarters(quarters);
        }
        rows.push_back(std::move(share));
    }
    return testing::dailyMarket(rows);
}

class ResearchPageTest : public BacktestPageTest {
  protected:
    ResearchPageTest() : BacktestPageTest(walkMarket()) { page.resize(241, 600); }

    // Presses "More" and clicks the entry in the menu it opens; the menu runs its own event
    // loop while open, so the click is made from inside it.
    void chooseFromResearchMenu(QAction* entry) {
        bool clicked = false;
        // The timer has to be set before the button is pressed, because the press doesn't return
        // until the menu has closed. Its callback then runs in the menu's loop, and choosing the
        // entry closes the menu and lets the press return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open the flag stays false, and the ASSERT after the press reports it.
            if (!menu) return;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            clicked = true;
        });
        QTest::mouseClick(page.researchButton(), Qt::LeftButton);
        ASSERT_TRUE(clicked) << "the menu of More did not open";
    }

    void rankAllShares() {
        // The spy is made before the menu is opened, and the wait is skipped if the ranking has
        // already ended, since it would count only a later end.
        QSignalSpy finished(&page, &BacktestPage::runFinished);
        chooseFromResearchMenu(page.rankSharesAction());
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(30000));
        }
    }
    // The model's rows are in the order shown, so a click on a heading moves the shares to other
    // rows. Look a share up again with rowOf after sorting instead of keeping its row number.
    QAbstractItemModel* table() const { return page.rankingTable()->model(); }
    QString cell(int row, int column) const {
        return table()->index(row, column).data().toString();
    }
    int rowOf(const QString& name) const {
        for (int row = 0; row < table()->rowCount(); ++row)
            if (cell(row, 0) == name) return row;
        return -1;
    }
};

TEST_F(ResearchPageTest, RankingFillsTheTableAndADoubleClickTakesAShareWithItsPair) {
    rankAllShares();
    // The sv:: is needed: inside the fixture the plain name means its own method, which takes no
    // arguments.
    const MarketRanking expected =
        sv::rankAllShares(harness.document.store(), {}, page.settingsFromControls());
    ASSERT_TRUE(page.rankingTable()->isVisible());
    EXPECT_LT(page.resultsPane()->height(), 600);
    ASSERT_EQ(table()->rowCount(), 3);
    ASSERT_EQ(table()->columnCount(), 5);
    EXPECT_TRUE(
        resultsLines().front().startsWith("Ranked 3 of 3 shares by their best overall profit"));
    // Best value first; among equal values in the share list's order.
    std::vector<RankedShare> ranked = expected.shares;
    // The ranking comes in the share list's order, so the sort has to be stable to keep that order
    // among equals: if ASH and ELM both had 12%, ASH would stay first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const RankedShare& a, const RankedShare& b) {
        return a.best.value > b.best.value;
    });
    for (int row = 0; row < 3; ++row) {
        const RankedShare& share = ranked[std::size_t(row)];
        // The core's name fills its whole slot, while the table shows it without the padding.
        EXPECT_EQ(cell(row, 0), fromCp1252(share.name).trimmed());
        EXPECT_EQ(cell(row, 1).toInt(), share.best.first);
        EXPECT_EQ(cell(row, 2).toInt(), share.best.second);
        EXPECT_EQ(cell(row, 3), QString::number(share.best.value) + "%");
        EXPECT_EQ(cell(row, 4).toInt(), share.best.trades);
    }

    // A click on the value's heading turns the order round, numbers as numbers.
    QHeaderView* header = page.rankingTable()->horizontalHeader();
    // The point is 5 pixels inside the column's left edge, in viewport coordinates that already
    // allow for scrolling, so the click is sent to the header's viewport.
    const QPoint valueHeading(header->sectionViewportPosition(3) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, valueHeading);
    // The user role holds the bare number behind the text with its percent sign. Sorted as text,
    // "9%" would come after "120%". The strict comparison below also needs the lowest and highest
    // values to differ.
    const int first = table()->index(0, 3).data(Qt::UserRole).toInt();
    const int last = table()->index(2, 3).data(Qt::UserRole).toInt();
    EXPECT_LT(first, last);
    // Every column shows its heading and its figures whole.
    for (int column = 0; column < table()->columnCount(); ++column) {
        const QString heading = table()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(heading))
            << column;
        for (int row = 0; row < 3; ++row)
            EXPECT_GE(header->sectionSize(column),
                      page.rankingTable()->fontMetrics().horizontalAdvance(cell(row, column)))
                << row << "," << column;
    }
    // A page a little wider than the narrowest shows every column at once.
    page.resize(300, 600);
    EXPECT_LE(header->length(), page.rankingTable()->viewport()->width());

    // The heading click has turned the rows round, so OAK's row is looked up now.
    const int oak = rowOf("OAK");
    ASSERT_GE(oak, 0);
    // The expected shares are still in list order, ASH, ELM, OAK, so index 2 is OAK whatever the
    // table shows.
    const RankedShare& share = expected.shares[2];
    ASSERT_TRUE(share.best.found());
    const QRect at = page.rankingTable()->visualRect(table()->index(oak, 0));
    // A user's double-click: the first press and release, then the second press as a
    // double-click.
    QSignalSpy doubleClicked(page.rankingTable(), &QTableView::doubleClicked);
    QTest::mouseClick(page.rankingTable()->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(page.rankingTable()->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_EQ(doubleClicked.size(), 1);
    // The double-click has to change the share selected in the document, not just the row marked
    // in the table.
    EXPECT_EQ(harness.document.state().selectedShareName, nameSlot("OAK"));
    EXPECT_EQ(page.testAverage1Spin()->value(), share.best.first);
    EXPECT_EQ(page.testAverage2Spin()->value(), share.best.second);
}

TEST_F(ResearchPageTest, TheOutOfSampleCheckAddsAColumnAndFollowsASingleReport) {
    chooseFromResearchMenu(page.outOfSampleAction());
    // The entry is a switch that stays on, so it applies both to the ranking and to the single run
    // below.
    ASSERT_TRUE(page.outOfSampleAction()->isChecked());
    rankAllShares();
    EXPECT_EQ(table()->columnCount(), 6);
    EXPECT_EQ(table()->headerData(5, Qt::Horizontal).toString(), "Out of sample");

    // A share's own run: its report as ever, then the check after it.
    selectShare("OAK");
    // The pane still holds the ranking's text. Clearing it makes the share's report start at the
    // first line, as the comparison needs.
    QTest::mouseClick(page.clearResultsCheck(), Qt::LeftButton);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    const BacktestSettings settings = page.settingsFromControls();
    const BacktestRun run = backtestShare(chartSubjectOf(harness.document.state()), settings);
    const QStringList lines = resultsLines();
    const QStringList report = testing::linesOf(run.lines);
    // The core's report doesn't contain the check, so the pane must be longer by at least one
    // line. That also makes the index report.size() valid below.
    ASSERT_GT(lines.size(), report.size());
    EXPECT_EQ(lines.mid(0, report.size()), report);
    EXPECT_TRUE(lines[report.size()].startsWith("Out-of-sample check: optimised on the first 500"))
        << lines[report.size()].toStdString();
    EXPECT_FALSE(page.rankingTable()->isVisible());
}

TEST_F(ResearchPageTest, StatisticsShowUnderTheResultsOnlyWhenAskedFor) {
    selectShare("OAK");
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    EXPECT_FALSE(page.statisticsPanel()->isVisible());

    chooseFromResearchMenu(page.statisticsAction());
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    ASSERT_TRUE(page.statisticsPanel()->isVisible());
    const BacktestSettings settings = page.settingsFromControls();
    const ChartSubject subject = chartSubjectOf(harness.document.state());
    // The figures are worked out from a second run through the core with the same share and
    // settings, not read back from the page.
    const BacktestStatistics expected =
        shareRunStatistics(subject, backtestShare(subject, settings).result, settings);
    // A run without trades would leave little to compare, so the test requires at least one that
    // won or lost.
    EXPECT_GT(expected.winningRuns + expected.losingRuns, 0);
    QStringList figures;
    for (const std::string& line : statisticsLines(expected))
        figures << fromCp1252(line);
    EXPECT_EQ(page.statisticsPanel()->figures()->text(), figures.join('\n'));
    EXPECT_EQ(page.statisticsPanel()->y(), page.resultsPane()->height() + 220);

    // Switching the entry off hides the panel at once, with no new run.
    chooseFromResearchMenu(page.statisticsAction());
    EXPECT_FALSE(page.statisticsPanel()->isVisible());
}

TEST_F(ResearchPageTest, ARankingClearsTheStatisticsOfAnEarlierRun) {
    selectShare("OAK");
    chooseFromResearchMenu(page.statisticsAction());
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    ASSERT_TRUE(page.statisticsPanel()->isVisible());
    // Starts as true so that the test also fails if runStarted never comes.
    bool statisticsDuringRanking = true;
    // The panel is looked at in the moment the ranking starts. A look at the end alone would miss
    // statistics that stayed up while the ranking ran.
    QObject::connect(&page, &BacktestPage::runStarted, &page,
                     [&] { statisticsDuringRanking = page.statisticsPanel()->isVisible(); });
    rankAllShares();
    EXPECT_FALSE(statisticsDuringRanking);
    EXPECT_TRUE(page.rankingTable()->isVisible());
}

// The check's table lines its columns up in the results pane's own font.
TEST_F(ResearchPageTest, TheOutOfSampleTableLinesUpItsColumns) {
    chooseFromResearchMenu(page.outOfSampleAction());
    selectShare("OAK");
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    std::vector<qreal> inEnds, outEnds;
    for (QTextBlock block = page.resultsPane()->document()->begin(); block.isValid();
         block = block.next()) {
        const QStringList cells = block.text().split('\t');
        // Of the lines in the pane only the table's rows have exactly two tabs. The count of 4
        // below makes sure that none was missed and no other line slipped in.
        if (cells.size() != 3) continue;
        // Laid out as the pane lays out its lines, with its font and tab stops.
        QTextLayout layout(block.text(), page.resultsPane()->font());
        layout.setTextOption(page.resultsPane()->document()->defaultTextOption());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The index of the end of the second cell: the first cell, one tab, then the second. Cells
        // of 5 and 4 characters give 10. The text starts at 0, so the natural width below is where
        // the third cell ends.
        inEnds.push_back(line.cursorToX(int(cells[0].size() + 1 + cells[1].size())));
        outEnds.push_back(line.naturalTextWidth());
    }
    ASSERT_EQ(inEnds.size(), 4u) << page.resultsPane()->toPlainText().toStdString();
    // Figures of different widths have to end at the same place, so the ends of the cells are
    // compared and not their starts.
    for (std::size_t row = 1; row < inEnds.size(); ++row) {
        EXPECT_EQ(inEnds[row], inEnds[0]) << row;
        EXPECT_EQ(outEnds[row], outEnds[0]) << row;
    }
    // Equal ends alone would also allow a column that lies too far left, so it must end to the
    // right of the width of this label.
    EXPECT_GT(inEnds[0], page.resultsPane()->fontMetrics().horizontalAdvance("Profit per trade"));
}

} // namespace
} // namespace sv
