// The Backtest page's research tools: the More menu open over the page, and the ranking of
// every share by its best pair.
#include "picture_file.h"
#include "window_shots.h"

#include "app/main_window.h"
#include "backtest/ui/backtest_page.h"
#include "ui/page_control.h"

#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace sv::screenshots {

namespace {

// The pages with the open menu drawn where it stands (a menu is a window of its own, which
// a picture of the window leaves out), as far as the menu reaches past them.
QImage pagesWithMenu(QWidget* window, QWidget* pages, QMenu* menu) {
    QImage image = grabArea(window, window->rect());
    const QPoint menuAt = window->mapFromGlobal(menu->pos());
    QPainter painter(&image);
    painter.drawImage(menuAt, menu->grab().toImage());
    const QRect area = QRect(pages->mapTo(window, QPoint(0, 0)), pages->size())
                           .united(QRect(menuAt, menu->size()).adjusted(0, 0, 4, 4));
    return image.copy(area);
}

} // namespace

void WindowShots::research(MainWindow& form) {
    auto* page = qobject_cast<BacktestPage*>(form.backtestPage());
    if (!page) {
        save({}, "more-menu.png");
        return;
    }
    QWidget* picture = form.pageTabs();
    form.pageTabs()->setCurrentIndex(5);
    settle();
    QToolButton* more = page->researchButton();
    QMenu* menu = more->menu();
    menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    menu->setActiveAction(page->rankSharesAction());
    settle();
    save(pagesWithMenu(&form, picture, menu), "more-menu.png");
    menu->hide();
    settle();

    page->rankSharesAction()->trigger();
    const bool ended = QTest::qWaitFor([page] { return !page->isRunning(); }, 300000);
    settle();
    save(ended && page->rankingTable()->isVisible() ? grabArea(picture, picture->rect()) : QImage(),
         "ranking-table.png");
}

} // namespace sv::screenshots
