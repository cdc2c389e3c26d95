// The optimising types of the Backtest page: the search, its report and map, the tip that
// reads the map and moves the graph's averages, help, saving the map, and a slow search.
#include "backtest/map/png_file.h"
#include "backtest/search/profit_report.h"
#include "backtest/ui/profit_map_view.h"
#include "backtest_page_fixture.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace sv {
namespace {

using testing::BacktestPageTest;
using testing::linesOf;

// WALK wanders enough for every pair of lengths to trade; FLAT never moves.
PriceStore walkMarket() {
    std::mt19937 random(5);
    PriceRow walk;
    int quarters = 2000;
    for (PackedPrice& cell : walk) {
        // A step is a draw from 0 to 60 less 30, so between -30 and +30 quarters from a start of
        // 2000. The floor of 1 keeps the price positive, and the fixed seed gives the same walk in
        // every run.
        quarters = std::max(1, quarters + static_cast<int>(random() % 61) - 30);
        cell = packQuarters(quarters);
    }
    return testing::dailyMarket({{"WALK", walk}, {"FLAT", testing::stepRow(80, 80, 0)}});
}

class ProfitMapPageTest : public BacktestPageTest {
  protected:
    ProfitMapPageTest() : BacktestPageTest(walkMarket()) {
        // The heights and positions expected in the tests are worked out from this size, so a
        // change here changes them all.
        page.resize(241, 600);
        selectShare("WALK");
    }

    // Chooses "Optimise overall profit" (the last item) in the type list with the keyboard.
    void chooseOverallProfit() {
        page.backtestTypeBox()->setFocus();
        QTest::keyClick(page.backtestTypeBox(), Qt::Key_End);
        // Checks the text as well as the key press, so that an item added after this one in the
        // list is noticed here and not as a puzzling failure further on.
        ASSERT_EQ(page.backtestTypeBox()->currentText(), "Optimise overall profit");
    }
    BacktestSettings overallProfit() const {
        // The type is set by hand, so the result is right whatever the type list shows. The other
        // settings, the two lengths included, are read from the controls at the time of the call.
        BacktestSettings settings = page.settingsFromControls();
        settings.type = BacktestType::OptimiseOverallProfit;
        return settings;
    }
    // Repeats the page's search through the core. The tests call it after the page has written new
    // lengths into its controls, so the results can match only as long as those lengths don't
    // steer the search.
    ProfitSearch coreSearch(const char* share) const {
        const PriceStore& store = harness.document.store();
        return findProfits(
            SeriesSource::share(store.priceRows[std::size_t(store.shareIndex(nameSlot(share)))]),
            overallProfit());
    }
    // Turns the tip's place on the page into the map's own terms, for comparison with the pointer:
    // x is the tip's middle, counted from the picture's left edge, and y is the tip's top, counted
    // from the top of the map view.
    QPoint tipCentreAbove() const {
        const QRect tip = page.contourTipLabel()->geometry();
        return {tip.x() + tip.width() / 2 - page.mapView()->x() - page.mapView()->pictureLeft(),
                tip.y() - page.mapView()->y()};
    }
    ProfitMapView* map() const { return page.mapView(); }
};

TEST_F(ProfitMapPageTest, AnOptimisationDrawsTheMapAndMakesTheBestPairTheLengths) {
    chooseOverallProfit();
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);

    const ProfitSearch expected = coreSearch("WALK");
    // Without a best pair the page leaves the lengths alone, and the comparisons below would have
    // nothing to check.
    ASSERT_TRUE(expected.foundBest());
    EXPECT_EQ(resultsLines(), linesOf(profitSearchReport(expected, overallProfit(),
                                                         shareReportSubject(nameSlot("WALK")))));
    EXPECT_TRUE(resultsLines().front().startsWith(
        "Created \"absolute overall profit\" graph of 36-month backtest for \"WALK\""));
    EXPECT_EQ(page.testAverage1Spin()->value(), expected.bestFirst);
    EXPECT_EQ(page.testAverage2Spin()->value(), expected.bestSecond);
    // The pair has to reach the document's shared averages too, not just the page's own spin
    // boxes.
    const AverageSettings shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, expected.bestFirst);
    EXPECT_EQ(shared.averageDays2, expected.bestSecond);

    ASSERT_TRUE(map()->isVisible());
    const MapPicture picture = drawProfitMap(expected);
    // A QImage made from raw bytes doesn't copy them, so the picture has to outlive the
    // comparison. The row length is passed because QImage otherwise takes rows to be padded to a
    // multiple of 4 bytes, and these are packed at 3 bytes a pixel.
    EXPECT_EQ(map()->image(), QImage(picture.rgb().data(), MapPicture::Size, MapPicture::Size,
                                     MapPicture::Size * 3, QImage::Format_RGB888));
    EXPECT_EQ(map()->size(), QSize(241, 217));
    // The results keep 159 pixels. The map starts 220 below them, at 379, and with its height of
    // 217 ends at 596, 4 short of the page's 600.
    EXPECT_EQ(page.resultsPane()->height(), 600 - 441);
    EXPECT_EQ(map()->y(), page.resultsPane()->height() + 220);
    EXPECT_TRUE(prompts.errors.isEmpty());

    // A run with the specified settings gives the map's place back to the results.
    QTest::keyClick(page.backtestTypeBox(), Qt::Key_Home);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    EXPECT_FALSE(map()->isVisible());
    // The results grow from 159 to 381 pixels, the 222 that the map took.
    EXPECT_EQ(page.resultsPane()->height(), 600 - 219);
}

TEST_F(ProfitMapPageTest, WithoutAProfitablePairTheLengthsStayAndTheMapIsBare) {
    selectShare("FLAT");
    chooseOverallProfit();
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    EXPECT_EQ(resultsLines().at(2), "Insufficient historical prices to find best.");
    // 1 and 5 are the lengths the page starts with.
    EXPECT_EQ(page.testAverage1Spin()->value(), 1);
    EXPECT_EQ(page.testAverage2Spin()->value(), 5);
    // This pixel belongs to the pair (100, 100), in the middle of the square; x 25, checked next,
    // would be a first length of 0, which is where the frame runs.
    EXPECT_EQ(map()->image().pixel(125, 103), qRgb(255, 255, 255)) << "no grey cells";
    EXPECT_EQ(map()->image().pixel(25, 103), qRgb(0, 0, 0)) << "the frame";
}

TEST_F(ProfitMapPageTest, HoldingTheButtonOnTheMapShowsEachPairAndMovesTheAverages) {
    chooseOverallProfit();
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    // The search has already changed the averages once, so the counter is reset to count just the
    // changes made with the mouse.
    harness.averageChanges = 0;

    // On the diagonal: the pair (100, 100) reads 0, and equal lengths disable Start.
    QTest::mousePress(map(), Qt::LeftButton, {}, QPoint(125, 103));
    EXPECT_TRUE(page.contourTipLabel()->isVisible());
    EXPECT_EQ(page.contourTipLabel()->text(), "0% (100,100)");
    EXPECT_EQ(page.testAverage1Spin()->value(), 100);
    EXPECT_EQ(page.testAverage2Spin()->value(), 100);
    EXPECT_FALSE(page.getResultsButton()->isEnabled());
    // The next line reads through this pointer, so a missing cursor has to end the test here.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_EQ(tipCentreAbove(), QPoint(125, 103 - 35));

    // Dragging near the top: the tip goes below the pointer, the graph follows each pair.
    QTest::mouseMove(map(), QPoint(75, 20));
    // One pixel stands for one day: the first length is x less 25 and the second is 203 less y.
    // The pointer at (75, 20) gives 50 and 183, just as (125, 103) gave 100 and 100.
    const int a = 183, b = 50;
    EXPECT_EQ(page.contourTipLabel()->text(),
              QString("%1% (%2,%3)").arg(page.profitMap().at(a, b)).arg(b).arg(a));
    EXPECT_EQ(page.profitMap().at(a, b), coreSearch("WALK").profitMap.at(a, b));
    // The tip's usual place, 35 above the pointer, would be at y -15 here, outside the map, so it
    // goes 10 below instead.
    EXPECT_EQ(tipCentreAbove(), QPoint(75, 20 + 10));
    const AverageSettings shared = harness.document.state().averages;
    EXPECT_EQ(shared.averageDays1, b);
    EXPECT_EQ(shared.averageDays2, a);
    EXPECT_GT(harness.averageChanges, 0);

    // Leaving the square hides the tip; releasing restores the cursor.
    QTest::mouseMove(map(), QPoint(10, 20));
    // x 10 lies left of the frame at 25, so it belongs to no pair.
    EXPECT_FALSE(page.contourTipLabel()->isVisible());
    QTest::mouseRelease(map(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    // Without the button held, moving over the square changes nothing.
    QTest::mouseMove(map(), QPoint(60, 60));
    EXPECT_FALSE(page.contourTipLabel()->isVisible());
    EXPECT_EQ(page.testAverage2Spin()->value(), b);
}

TEST_F(ProfitMapPageTest, AnyOtherPressOrHintModeShowsTheMapsHelp) {
    chooseOverallProfit();
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    const int first = page.testAverage1Spin()->value();
    QSignalSpy help(&page, &BacktestPage::helpRequested);
    QTest::mousePress(map(), Qt::RightButton, {}, QPoint(125, 103));
    QTest::mouseRelease(map(), Qt::RightButton, {}, QPoint(125, 103));
    // The press and its release together ask for help once, not twice.
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 620);
    EXPECT_EQ(help.at(0).at(1).value<QWidget*>(), map());

    // In hint mode the left button asks about the same topic and must not start a drag: no tip, no
    // new length and no cross cursor.
    harness.hintMode = true;
    QTest::mousePress(map(), Qt::LeftButton, {}, QPoint(125, 103));
    QTest::mouseRelease(map(), Qt::LeftButton, {}, QPoint(125, 103));
    EXPECT_EQ(harness.hintedTopics, std::vector<int>{620});
    EXPECT_FALSE(page.contourTipLabel()->isVisible());
    EXPECT_EQ(page.testAverage1Spin()->value(), first);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(ProfitMapPageTest, TheMapsMenuSavesItAsAPngFile) {
    chooseOverallProfit();
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    const QString path = QString::fromStdString((harness.folder.path() / "map.png").string());
    // Set before the menu is used, since choosing the item asks for the path straight away.
    prompts.savePath = path;
    // The context-menu key on the map, then the menu's one item.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10),
                          map()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(map(), &key);
    // sendEvent returns while the menu is still open, so the menu doesn't block in a loop of its
    // own and the keys can be sent from here.
    ASSERT_TRUE(map()->mapMenu()->isVisible());
    QTest::keyClick(map()->mapMenu(), Qt::Key_Down);
    QTest::keyClick(map()->mapMenu(), Qt::Key_Return);
    EXPECT_EQ(prompts.saveDialogs, QStringList{"Save Map as PNG|map.png|png (*.png)|png"});
    // The expected file is built from a second search, drawn and encoded anew. Comparing it byte
    // for byte works only while the encoder writes nothing that varies, such as the time.
    const std::vector<std::uint8_t> png =
        encodePng(MapPicture::Size, MapPicture::Size, drawProfitMap(coreSearch("WALK")).rgb());
    EXPECT_EQ(testing::readFile(harness.folder.path() / "map.png"),
              std::string(png.begin(), png.end()));

    // A right press never opens the menu: it asks for help.
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(10, 10),
                            map()->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(map(), &mouse);
    EXPECT_FALSE(map()->mapMenu()->isVisible());
}

class SlowSearchTest : public ProfitMapPageTest {
  protected:
    // The base class has already selected WALK, but with the Yahoo box ticked the file is searched
    // instead.
    SlowSearchTest() {
        page.setSearchPatience(0); // any search counts as slow
        QTest::mouseClick(page.useYahooCheck(), Qt::LeftButton);
        chooseOverallProfit();
    }
    void start() {
        pickInOpenDialog(QStringLiteral(SV_YAHOO_DATA "/yhoo-current-1996-2014.csv"));
        QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    }
};

TEST_F(SlowSearchTest, ShowsItsProgressAndEndsWithTheMap) {
    QSignalSpy started(&page, &BacktestPage::runStarted);
    QSignalSpy finished(&page, &BacktestPage::runFinished);
    start();
    // Even with no patience the search may end before the click returns. The signs of a run in
    // progress are checked only if it hasn't.
    if (finished.isEmpty()) {
        EXPECT_EQ(page.getResultsButton()->text(), "Cancel");
        EXPECT_TRUE(page.runProgressBar()->isVisible());
        ASSERT_TRUE(finished.wait(30000));
    }
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(map()->isVisible());
    EXPECT_TRUE(resultsLines().front().startsWith(
        "Created \"absolute overall profit\" graph of 4713-day backtest with yahoo data from "
        "file yhoo-current-1996-2014.csv"));
    EXPECT_EQ(page.getResultsButton()->text(), "S&tart");
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(SlowSearchTest, CancelStopsItWithoutAMapOrNewLengths) {
    QSignalSpy finished(&page, &BacktestPage::runFinished);
    start();
    // This click cancels only while the search is going. If the search had already ended, the
    // click would start another one.
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(30000));
    }
    // The pane holds these two lines and nothing else, so a cancelled search leaves no heading or
    // partial report behind.
    EXPECT_EQ(resultsLines(), (QStringList{"Optimisation cancelled.", QString(67, '-')}));
    EXPECT_FALSE(map()->isVisible());
    EXPECT_EQ(page.testAverage1Spin()->value(), 1);
    EXPECT_EQ(page.testAverage2Spin()->value(), 5);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

} // namespace
} // namespace sv
