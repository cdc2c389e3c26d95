// The selection during a run over every share: only the run moves it.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "backtest/ui/backtest_page.h"
#include "portfolio/ui/portfolio_page.h"
#include "portfolio/ui/portfolio_view.h"
#include "support/main_window_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::MainWindowTest;

// While a run goes over every share, nothing but the run changes the selected share.
TEST_F(MainWindowTest, ARunOverEveryShareLocksTheSearchBoxAndTheLists) {
    writePrices({"ACME", "BETA", "GAMMA"});
    MainWindow& form = open();
    form.pageTabs()->setCurrentIndex(5);
    BacktestPage* page = form.backtestPage();
    // Everything that can choose a share is gathered here: the share list, the search box, the
    // portfolio view and the lists of four analysis pages.
    std::vector<QWidget*> choosers{form.shareList(), form.searchEdit(),
                                   form.portfolioPage()->portfolioView()};
    for (const auto& lists :
         {form.averagesPage()->shareLists(), form.moversPage()->shareLists(),
          form.delistedPage()->shareLists(), form.highsLowsPage()->shareLists()})
        for (ShareList* list : lists)
            choosers.push_back(list);
    std::vector<bool> enabledDuringRun;
    // The states are read inside the signal, because the run may already be over when the click
    // returns and the choosers enabled again.
    QObject::connect(page, &BacktestPage::runStarted, &form, [&] {
        for (QWidget* chooser : choosers)
            enabledDuringRun.push_back(chooser->isEnabled());
    });
    QSignalSpy done(page, &BacktestPage::runFinished);
    QTest::mouseClick(page->getResultsButton(), Qt::LeftButton);
    // A run that ended within the click has already sent runFinished, and waiting for another
    // would only time out.
    if (page->isRunning()) ASSERT_TRUE(done.wait(60000));
    // Comparing whole vectors also fails when runStarted did not fire, since nothing was recorded,
    // or fired twice, since the vector is then too long.
    EXPECT_EQ(enabledDuringRun, std::vector<bool>(choosers.size(), false));
    for (QWidget* chooser : choosers)
        EXPECT_TRUE(chooser->isEnabled()) << chooser->objectName().toStdString();
}

} // namespace
} // namespace sv
