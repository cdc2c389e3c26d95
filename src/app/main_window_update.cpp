// The Update command and the main window's part in a price update.
#include "main_window.h"

#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "backtest/ui/backtest_page.h"
#include "chart/ui/graph_legend.h"
#include "companion_programs.h"
#include "portfolio/ui/portfolio_page.h"
#include "portfolio/ui/portfolio_view.h"
#include "store/packed.h"
#include "ui/list_choice.h"
#include "ui/qt_text.h"
#include "update/ui/local_server.h"
#include "update/ui/proxy_dialog.h"

#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"
#include <QMenu>

#include <QDate>
#include <QMouseEvent>

namespace sv {

namespace {

// True when a market day after the latest stored one can have closed by today.
bool newDayPossible(PackedDate latest, const QDate& today) {
    const DateParts parts = unpackDate(latest);
    const QDate latestDate(parts.yearField + MarketYearBase, parts.month, parts.day);
    return !latestDate.isValid() || today > latestDate;
}

} // namespace

void MainWindow::updatePrices() {
    if (!newDayPossible(document_->store().marketDates[DayCount - 1], QDate::currentDate())) {
        prompts_.showError(this, "Your prices are already up-to-date.");
        return;
    }
    QUrl server(priceServerAddress());
    if (usesLocalMarket(paths_.dataFolder)) {
        QString problem;
        server = localServer()->address(problem);
        if (server.isEmpty()) {
            prompts_.showError(this, problem);
            return;
        }
    }
    auto* dialog = new UpdateProgressDialog(*this, this);
    dialog->downloadPrices(document_->store(), server, defaultKeyFolder());
}

// The server of the folder's own market, made on the first update that needs it; it runs
// until the window closes.
LocalServer* MainWindow::localServer() {
    if (!localServer_)
        localServer_ = new LocalServer(
            companionProgram(paths_.toolFolder, QStringLiteral("stockvane-priceserver")),
            QString::fromStdString(paths_.dataFolder.string()), this);
    return localServer_;
}

void MainWindow::takeUpdatedStore(PriceStore&& store) {
    document_->replaceStore(std::move(store));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == helpButton_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::AltModifier)) {
            openProxyDialog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::connectBacktestPage() {
    backtestPage_->setMonthsSource([this] { return legend_->months(); });
    connect(backtestPage_, &BacktestPage::runningShare, this, &MainWindow::followBacktestRun);
    connect(backtestPage_, &BacktestPage::runStarted, this, [this] { lockSelection(true); });
    connect(backtestPage_, &BacktestPage::runFinished, this, [this] { lockSelection(false); });
    connect(backtestPage_, &BacktestPage::helpRequested, this, [](int topic, QWidget* control) {
        HelpViewer::showPopupTopic(topic, QCursor::pos(), control);
    });
}

// While a run goes over every share (or ranks them), the share list shows the share being run
// and takes no choice of its own, and neither do the search box, the pages' lists and the
// portfolio grid: the selection, and so the graph, cannot change under the run.
void MainWindow::lockSelection(bool locked) {
    QList<QWidget*> controls{shareList_, searchEdit_, portfolioPage_->portfolioView()};
    for (const auto& lists : {averagesPage_->shareLists(), moversPage_->shareLists(),
                              delistedPage_->shareLists(), highsLowsPage_->shareLists()})
        for (ShareList* list : lists)
            controls << list;
    for (QWidget* control : controls)
        control->setEnabled(!locked);
}

void MainWindow::followBacktestRun(const QString& nameSlot) {
    const int found = rowOfNameIgnoringCase(shareList_, toCp1252(nameSlot));
    if (found >= 0) selectRow(shareList_, found);
}

// The server and proxy dialog is also a menu entry of the Help button and a key, since some
// desktops take Alt with a press for moving windows.
void MainWindow::createServerSettingsEntry() {
    auto* menu = new QMenu(helpButton_);
    menu->setObjectName(QStringLiteral("HelpMenu"));
    menu->addAction(tr("Contents"), this, &MainWindow::showHelpContents);
    serverSettingsAction_ =
        menu->addAction(tr("Server settings\u2026"), this, &MainWindow::openProxyDialog);
    serverSettingsAction_->setObjectName(QStringLiteral("serverSettingsAction"));
    serverSettingsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    serverSettingsAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(serverSettingsAction_);
    importPriceFilesAction_ =
        menu->addAction(tr("Import Price Files\u2026"), this, &MainWindow::importPriceFiles);
    importPriceFilesAction_->setObjectName(QStringLiteral("importPriceFilesAction"));
    importPriceFilesAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    importPriceFilesAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(importPriceFilesAction_);
    helpButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(helpButton_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(helpButton_->mapToGlobal(at)); });
}

void MainWindow::openProxyDialog() {
    new ProxyDialog(
        defaultKeyFolder(),
        [this](QWidget* parent, const QString& text) { prompts_.showError(parent, text); }, this,
        hasLocalMarket(paths_.dataFolder));
}

} // namespace sv
