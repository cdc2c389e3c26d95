// The Backtest page after a run on one share, and the optimisation map of that share: the
// page of the window when it has one, else the same page made for the pictures alone.
#include "picture_file.h"
#include "window_shots.h"

#include "analysis/ui/averages_page.h"
#include "app/main_window.h"
#include "backtest/map/profit_map_picture.h"
#include "backtest/search/profit_search.h"
#include "backtest/ui/backtest_page.h"
#include "chart/ui/chart_selection.h"
#include "ui/user_prompts.h"

#include <QTest>

#include <memory>

namespace sv::screenshots {

namespace {

bool runEnded(BacktestPage* page) {
    return QTest::qWaitFor([page] { return !page->isRunning(); }, 120000);
}

// The optimisation map as the search draws it, when the page shows no map of its own.
QImage drawnMap(const ProgramState& state) {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    const MapPicture map =
        drawProfitMap(findProfits(seriesSourceOf(chartSubjectOf(state)), settings));
    QImage picture(map.rgb().data(), MapPicture::Size, MapPicture::Size, MapPicture::Size * 3,
                   QImage::Format_RGB888);
    return picture.copy();
}

} // namespace

void WindowShots::backtest(MainWindow& form, const std::string& share) {
    // The map takes room under the results: a taller window than the design's.
    constexpr int PageHeight = 660;
    auto* page = qobject_cast<BacktestPage*>(form.backtestPage());
    std::unique_ptr<BacktestPage> ownPage;
    QWidget* picture = form.pageTabs();
    if (page) {
        form.resize(form.width(), form.height() + PageHeight - page->height());
        form.pageTabs()->setCurrentIndex(5);
    } else {
        ownPage = std::make_unique<BacktestPage>(form.document(), messageBoxPrompts());
        page = ownPage.get();
        page->resize(form.averagesPage()->width(), PageHeight);
        page->show();
        picture = page;
    }
    form.document().selectShare(share, true);
    page->testAverage1Spin()->setValue(10);
    page->testAverage2Spin()->setValue(40);
    page->clearResultsCheck()->setChecked(true);
    page->getResultsButton()->setFocus();
    settle();
    page->getResultsButton()->click();
    if (!runEnded(page)) {
        save({}, "backtest-page.png");
        return;
    }
    save(grabArea(picture, picture->rect()), "backtest-page.png");

    page->backtestTypeBox()->setCurrentIndex(int(BacktestType::OptimiseOverallProfit));
    settle();
    page->getResultsButton()->click();
    runEnded(page);
    settle();
    auto* map = page->findChild<QWidget*>(QStringLiteral("mapView"));
    if (map && map->isVisible()) {
        // Held on the best pair, which the search made the page's lengths, the map shows
        // its tip.
        const QPoint pair(mapX(page->testAverage2Spin()->value()),
                          mapY(page->testAverage1Spin()->value()));
        QTest::mousePress(map, Qt::LeftButton, {}, pair);
        save(grabArea(picture, picture->rect()), "optimisation-map.png");
        QTest::mouseRelease(map, Qt::LeftButton, {}, pair);
    } else {
        save(drawnMap(form.state()), "optimisation-map.png");
    }
}

} // namespace sv::screenshots
