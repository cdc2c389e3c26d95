#include "window_shots.h"

#include "picture_file.h"

#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "app/help_viewer.h"
#include "app/main_window.h"
#include "app/window_font.h"
#include "chart/graph_model.h"
#include "chart/ui/chart_selection.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "store/constants.h"
#include "store/packed.h"
#include "ui/user_prompts.h"
#include "update/ui/proxy_dialog.h"
#include "update/ui/proxy_settings.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextStream>

namespace sv::screenshots {

namespace {

// The widths the help shows the large pictures at, so that they fit its page pane.
constexpr int OverviewWidth = 660;
constexpr int HelpWindowWidth = 600;

QRect areaOf(const QWidget* control, const QWidget* window) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

QPoint rightOf(const QWidget* control, const QWidget* window, int gap) {
    const QRect area = areaOf(control, window);
    return {area.right() + gap, area.center().y()};
}

// True when the graph of the selection shows the shorter average above the longer one on the
// latest day and below it within the week before.
bool graphCrossedUp(const ProgramState& state) {
    const GraphModel model = calculateGraph(chartSubjectOf(state), state.averages, 12);
    if (model.drawn != DrawnAverages::Two) return false;
    const GraphSeries& days = model.graphSeries;
    const GraphPoint& last = days[DayCount - 1];
    if (last.average1 <= last.average2) return false;
    for (int back = 1; back <= 5; ++back)
        if (days[DayCount - 1 - back].average1 <= days[DayCount - 1 - back].average2) return true;
    return false;
}

} // namespace

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QTest::qWait(30);
    }
}

bool clickItem(ShareList* list, int row) {
    if (row >= list->count()) return false;
    list->scrollToRow(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    settle();
    return true;
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
    settle();
}

QImage grabArea(QWidget* window, const QRect& area) {
    settle();
    return window->grab(area).toImage();
}

void WindowShots::save(const QImage& picture, const char* name) {
    const QString path = QDir(folder_).filePath(QString::fromLatin1(name));
    if (picture.isNull() || !savePicture(picture, path)) {
        QTextStream(stderr) << "could not take " << name << '\n';
        ok_ = false;
        return;
    }
    QTextStream(stdout) << path << '\n';
}

bool WindowShots::window(const QString& home, const QString& server) {
    useWindowFont();
    if (!server.isEmpty()) setPriceServerAddress(server);
    const std::filesystem::path folder = home.toStdString();
    MainWindow form(AppPaths{folder, folder}, messageBoxPrompts());
    if (!form.startedOk()) {
        QTextStream(stderr) << "no prices file in " << home << '\n';
        return false;
    }
    form.show();
    settle();
    if (!server.isEmpty()) update(form);
    overview(form);
    const std::string share = averagesAndGraph(form);
    otherPages(form);
    serverSettings(form);
    backtest(form, share);
    research(form);
    return ok_;
}

bool WindowShots::start(const QString& priceFiles) {
    useWindowFont();
    firstStart();
    importReport(priceFiles);
    return ok_;
}

// The update window as an update from the server leaves it: what the update brought.
void WindowShots::update(MainWindow& form) {
    form.updateButton()->click();
    QDialog* dialog = nullptr;
    const bool done = QTest::qWaitFor(
        [&] {
            dialog = form.findChild<QDialog*>(QStringLiteral("UpdateProgressDialog"));
            auto* button =
                dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")) : nullptr;
            return button && button->text() == QStringLiteral("&Close");
        },
        120000);
    if (!done || !dialog) {
        save({}, "update-done.png");
        return;
    }
    settle();
    save(dialog->grab().toImage(), "update-done.png");
    dialog->close();
    settle();
}

// The whole window as it opens, with the numbers Getting started explains.
void WindowShots::overview(MainWindow& form) {
    const QImage picture = form.grab().toImage();
    const QList<Callout> callouts = {
        {1, rightOf(form.exitButton(), &form, 14)},
        {2, areaOf(form.pageTabs(), &form).topRight() + QPoint(-12, -8)},
        {3, rightOf(form.scopeLabel(), &form, 14)},
        {4, rightOf(form.shareListLabel(), &form, 14)},
        {5, areaOf(form.graphTitleLabel(), &form).topRight() + QPoint(-14, 10)},
        {6, areaOf(form.graph(), &form).topLeft() + QPoint(80, 24)},
        {7, rightOf(form.legend()->average2Label, &form, 14)},
    };
    save(scaledWithCallouts(picture, OverviewWidth, callouts), "window.png");
}

// The Averages page with a share whose averages crossed lately, and that share's graph with
// the tip of a day; returns the share's name slot.
std::string WindowShots::averagesAndGraph(MainWindow& form) {
    form.pageTabs()->setCurrentIndex(0);
    AveragesPage* page = form.averagesPage();
    settle();
    // A quiet day of the demo market may bring few crossings: look back a week then.
    if (page->movingUpList()->count() + page->movingDownList()->count() < 4)
        page->crossingSpin()->setValue(5);
    settle();
    // A share whose graph shows the upward crossing too (the lists count a day without a
    // price as 0, the graph repeats the price before it, so a few differ).
    bool crossed = false;
    for (int row = 0; row < std::min(page->movingUpList()->count(), 60) && !crossed; ++row) {
        clickItem(page->movingUpList(), row);
        crossed = graphCrossedUp(form.state());
    }
    if (!crossed && !clickItem(page->movingUpList(), 0)) clickItem(page->movingDownList(), 0);
    const std::string share = form.state().selectedShareName;
    save(grabArea(&form, areaOf(form.pageTabs(), &form)), "averages-page.png");

    // A year shows the crossing plainly; the tip reads a day near it.
    typeInto(form.legend()->monthsSpin->findChild<QLineEdit*>(), QStringLiteral("12"));
    GraphView* graph = form.graph();
    const QPoint day(graph->width() * 8 / 10, graph->height() / 2);
    QTest::mousePress(graph, Qt::LeftButton, {}, day);
    const QRect area = areaOf(form.graphTitleLabel(), &form)
                           .united(areaOf(graph, &form))
                           .united(areaOf(form.legend(), &form))
                           .adjusted(-2, -2, 2, 2);
    save(grabArea(&form, area), "graph.png");
    QTest::mouseRelease(graph, Qt::LeftButton, {}, day);
    typeInto(form.legend()->monthsSpin->findChild<QLineEdit*>(), QStringLiteral("36"));
    return share;
}

void WindowShots::otherPages(MainWindow& form) {
    const QRect pages = areaOf(form.pageTabs(), &form);
    form.pageTabs()->setCurrentIndex(1);
    settle();
    // The market's last day rather than today's date, so that the picture stays the same.
    MoversPage* movers = form.moversPage();
    const DateParts last = unpackDate(form.document().store().marketDates[DayCount - 1]);
    movers->toPicker()->setDate(QDate(last.yearField + MarketYearBase, last.month, last.day));
    movers->periodBox()->setCurrentIndex(2);
    movers->periodBox()->setFocus();
    QTest::keyClick(movers->periodBox(), Qt::Key_Up); // "Day", as the user picks it
    settle();
    clickItem(movers->risersList(), 0);
    save(grabArea(&form, pages), "movers-page.png");

    form.pageTabs()->setCurrentIndex(2);
    settle();
    clickItem(form.delistedPage()->delistedList(), 0);
    save(grabArea(&form, pages), "delisted-page.png");

    form.pageTabs()->setCurrentIndex(4);
    form.highsLowsPage()->highLowSpin()->setValue(5);
    settle();
    clickItem(form.highsLowsPage()->nearHighList(), 0);
    save(grabArea(&form, pages), "highs-lows-page.png");

    form.pageTabs()->setCurrentIndex(3);
    settle();
    form.setPortfolioWide(true);
    save(grabArea(&form, areaOf(form.pageTabs(), &form)), "portfolio-page.png");
    form.setPortfolioWide(false);
    settle();
}

// The server and proxy settings filled in as the topic's example has them; nothing is kept.
void WindowShots::serverSettings(MainWindow& form) {
    auto* dialog = new ProxyDialog(
        defaultKeyFolder(),
        [](QWidget*, const QString& text) { QTextStream(stderr) << text << '\n'; }, &form);
    auto edit = [dialog](const char* name, const QString& text) {
        if (auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(name)))
            field->setText(text);
    };
    auto tick = [dialog](const char* name) {
        if (auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name)))
            if (!box->isChecked()) box->click();
    };
    edit("serverEdit", QStringLiteral("https://prices.example.com"));
    tick("useProxyCheck");
    edit("addressEdit", QStringLiteral("proxy.example.com"));
    edit("portEdit", QStringLiteral("8080"));
    tick("authorizationCheck");
    edit("usernameEdit", QStringLiteral("jsmith"));
    edit("passwordEdit", QStringLiteral("secret"));
    dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->setFocus();
    settle();
    save(dialog->grab().toImage(), "server-settings.png");
    dialog->close();
    settle();
}

bool WindowShots::helpWindow() {
    useWindowFont();
    HelpViewer viewer;
    viewer.showContents();
    settle();
    save(scaledWithCallouts(viewer.grab().toImage(), HelpWindowWidth, {}), "help-window.png");
    return ok_;
}

} // namespace sv::screenshots
