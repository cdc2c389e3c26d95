// Start with the category average selected (a run over every share in scope, on a worker
// thread, with Cancel) and with a Yahoo file.
#include "backtest/backtest_run.h"
#include "backtest/money_text.h"
#include "backtest_page_fixture.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace sv {
namespace {

using testing::BacktestPageTest;
using testing::linesOf;

// Enough random walks that a run with every share's report lasts a good part of a second.
PriceStore bigMarket() {
    // The engine's sequence for a given seed is fixed by the C++ standard, and the draws are cut
    // down with % instead of a library distribution, whose results may differ between libraries,
    // so the market is the same on every platform.
    std::mt19937 random(7);
    std::vector<testing::NamedRow> rows;
    for (int i = 0; i < 2000; ++i) {
        // The names run from S0 to S1999 and none repeats. As text S10 comes before S2, so
        // alphabetical order isn't the order in which the shares are made here.
        testing::NamedRow share{"S" + std::to_string(i), {}};
        int quarters = 400 + static_cast<int>(random() % 4000);
        for (PackedPrice& cell : share.row) {
            // A step is a draw from 0 to 40 less 20, so it lies between -20 and +20 quarters. The
            // floor keeps the price above zero: at 5 quarters a draw of 0 gives -15, which becomes
            // 1.
            quarters = std::max(1, quarters + static_cast<int>(random() % 41) - 20);
            cell = packQuarters(quarters);
        }
        rows.push_back(std::move(share));
    }
    return testing::dailyMarket(rows);
}

class AllSharesRunTest : public BacktestPageTest {
  protected:
    AllSharesRunTest() : BacktestPageTest(bigMarket()) {}

    // Presses Start, then waits for the run's end.
    void runToTheEnd() {
        // The spy must exist before the click, or an early end would go unseen. QSignalSpy::wait
        // counts just the emissions that come after it is called, so a run that has already ended
        // has to skip it. The ASSERT leaves this helper alone; the calling test goes on.
        QSignalSpy finished(&page, &BacktestPage::runFinished);
        QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(30000));
        }
    }
};

TEST_F(BacktestPageTest, TheCategoryAverageRunsEveryShareInScopeAfterAskingForDetails) {
    QTest::mouseClick(page.clearResultsCheck(), Qt::LeftButton);
    for (bool details : {false, true}) {
        prompts.yes = details;
        QSignalSpy started(&page, &BacktestPage::runStarted);
        QSignalSpy finished(&page, &BacktestPage::runFinished);
        QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
        // These hold only while the run is going, so they come before the wait. The wait needs
        // that too, as it counts just an end that comes after it is called.
        EXPECT_TRUE(page.isRunning());
        EXPECT_EQ(page.getResultsButton()->text(), "Cancel");
        EXPECT_FALSE(page.testAverage1Spin()->isEnabled());
        EXPECT_FALSE(page.useYahooCheck()->isEnabled());
        EXPECT_TRUE(page.runProgressBar()->isVisible());
        ASSERT_TRUE(finished.wait(10000));

        // The core makes the same run here with the settings the controls hold after the page's
        // run, so the page has to leave those settings as they were. Comparing the whole pane also
        // shows that the second report replaced the first.
        const AllSharesRun expected =
            backtestAllShares(harness.document.store(), {}, page.settingsFromControls(), details);
        EXPECT_EQ(resultsLines(), linesOf(expected.lines)) << details;
        EXPECT_EQ(started.count(), 1);
        EXPECT_FALSE(page.isRunning());
        EXPECT_EQ(page.getResultsButton()->text(), "S&tart");
        EXPECT_TRUE(page.testAverage1Spin()->isEnabled());
        EXPECT_FALSE(page.runProgressBar()->isVisible());
    }
    // Two equal entries: the question is put once in each run, and the run goes ahead after either
    // answer.
    EXPECT_EQ(prompts.questions,
              QStringList(2, "Do you want to see trading details for each share?"));
    EXPECT_EQ(prompts.lastQuestionAt, page.window()->pos() + QPoint(16, 222));
    EXPECT_EQ(resultsLines().front(),
              "Trading all shares over the last 36 months, using single 5-day simple moving "
              "average.");
    // The run ends with the category average selected again.
    EXPECT_EQ(harness.rightControls.last(), "AllShareAvg");
}

TEST_F(AllSharesRunTest, TheListSelectionFollowsTheRunInListOrder) {
    prompts.yes = true;
    QSignalSpy shares(&page, &BacktestPage::runningShare);
    QElapsedTimer clock;
    clock.start();
    runToTheEnd();
    // Where it is is told every 100 ms: a run of a good part of a second is heard of.
    if (clock.elapsed() >= 250) {
        // A machine that needs less than 250 ms may report no share at all; the checks below then
        // pass over an empty list.
        ASSERT_GE(shares.count(), 1);
    }
    QStringList names;
    for (const QList<QVariant>& signal : shares)
        names << signal.at(0).toString();
    // Not every share need be announced, so the names are compared with a sorted copy of
    // themselves and not with the full list.
    QStringList ordered = names;
    std::sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, ordered);
    for (const QString& name : names) {
        // The signal carries the name at full slot width, so a short one such as S7 arrives
        // padded, and the lookup below takes it in that form.
        EXPECT_EQ(name.size(), NameWidth) << "a whole name slot";
        EXPECT_GE(harness.document.store().shareIndex(toCp1252(name)), 0);
    }
}

TEST_F(AllSharesRunTest, CancelWritesWhatWasRunAndSaysSo) {
    prompts.yes = true;
    QSignalSpy started(&page, &BacktestPage::runStarted);
    QSignalSpy finished(&page, &BacktestPage::runFinished);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    // The same button cancels while a run is going. The run must outlast the gap between the two
    // clicks: had it ended, this click would start another and the count of 1 below would fail.
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton); // Cancel: no second run
    if (finished.isEmpty()) {
        ASSERT_TRUE(finished.wait(30000));
    }
    EXPECT_EQ(started.count(), 1);
    const QStringList lines = resultsLines();
    // Guards the index of the line before last, which the cancelled message is read from.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.last(), QString(67, '-'));
    const QString cancelled = lines.at(lines.size() - 2);
    EXPECT_TRUE(cancelled.startsWith("Backtest cancelled after ")) << cancelled.toStdString();
    EXPECT_TRUE(cancelled.endsWith(" of 2000 shares.")) << cancelled.toStdString();
    // How many shares were run depends on the threads' timing, so the test fixes the text around
    // the number and requires only that it isn't the full 2000.
    EXPECT_NE(cancelled, "Backtest cancelled after 2000 of 2000 shares.");
    EXPECT_EQ(page.getResultsButton()->text(), "S&tart");
}

class YahooRunTest : public BacktestPageTest {
  protected:
    YahooRunTest() { QTest::mouseClick(page.useYahooCheck(), Qt::LeftButton); }

    QString dataFile(const char* name) const {
        return QStringLiteral(SV_YAHOO_DATA "/") + QString::fromLatin1(name);
    }
    // Reads and trades the file through the core without the page, using the settings the controls
    // hold at the time of the call.
    std::vector<std::string> coreReport(const QString& path, char separator = '.') const {
        YahooRead read = loadYahooData(path.toStdString(), separator);
        EXPECT_TRUE(read) << read.error();
        return backtestYahoo(std::move(*read), page.settingsFromControls()).lines;
    }
};

TEST_F(YahooRunTest, TheChosenFileIsTradedAndReported) {
    const QString path = dataFile("msft-legacy-dmonyy-2003.csv");
    pickInOpenDialog(path);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    // There is no wait: a file run has written its report by the time the click returns.
    EXPECT_EQ(resultsLines(), linesOf(coreReport(path)));
    EXPECT_TRUE(resultsLines().front().startsWith(
        "Trading 65 market days with yahoo data from file msft-legacy-dmonyy-2003.csv, using"));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(YahooRunTest, PricesAreReadWithTheLocalesDecimalSeparator) {
    const QString path = dataFile("msft-legacy-dmonyy-2003.csv");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    pickInOpenDialog(path);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    // The default locale is shared by the whole process, so it is put back right after the run,
    // before the expectations. The core gets its separator as an argument and doesn't need it.
    QLocale::setDefault(before);
    // "29.96" is no number where the separator is a comma: every price reads as 0.
    EXPECT_EQ(resultsLines(), linesOf(coreReport(path, ',')));
    EXPECT_TRUE(resultsLines().contains("No trades possible."));
}

// The current layout writes '.' in every locale: a comma locale reads the same prices, and
// the report shows its figures with the locale's comma.
TEST_F(YahooRunTest, TheCurrentLayoutReadsItsPointInACommaLocale) {
    const QString path = dataFile("lloy-l-current-2019-2020.csv");
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    pickInOpenDialog(path);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    QLocale::setDefault(before);
    std::vector<std::string> shown;
    // The core writes its figures with a point, so the expected lines are converted before they
    // are compared with the pane.
    for (const std::string& line : coreReport(path, ','))
        shown.push_back(withDecimalSeparator(line, ','));
    EXPECT_EQ(resultsLines(), linesOf(shown));
    EXPECT_EQ(coreReport(path, ','), coreReport(path, '.'));
    EXPECT_FALSE(resultsLines().contains("No trades possible."));
    const QStringList totals = resultsLines().filter("Total profit: ");
    ASSERT_EQ(totals.size(), 1);
    // "-3,25%" fits; "3.25%" doesn't, nor does a figure with a thousands separator such as
    // "1.234,50%".
    EXPECT_TRUE(totals.front().contains(QRegularExpression("^Total profit: -?[0-9]+,[0-9][0-9]%$")))
        << totals.front().toStdString();
}

TEST_F(YahooRunTest, ACancelledDialogOrABadFileWritesNothing) {
    QTest::mouseClick(page.clearResultsCheck(), Qt::LeftButton);
    // With the clearing box ticked a normal run would replace this text, so its survival shows
    // that nothing is cleared until a file has been read.
    page.resultsPane()->setPlainText("earlier report");
    cancelOpenDialog();
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    EXPECT_EQ(page.resultsPane()->toPlainText(), "earlier report");
    EXPECT_TRUE(prompts.errors.isEmpty());

    const QString bad = QString::fromStdString((harness.folder.path() / "bad.csv").string());
    std::ofstream(bad.toStdString()) << "Date,Open,High,Low,Close\nxx-Mar-05,1,2,3,4\n";
    pickInOpenDialog(bad);
    QTest::mouseClick(page.getResultsButton(), Qt::LeftButton);
    EXPECT_EQ(page.resultsPane()->toPlainText(), "earlier report");
    EXPECT_EQ(prompts.errors, QStringList{"\"bad.csv\", line 2: the day \"xx\" is not a number."});
}

} // namespace
} // namespace sv
