// Start-up, settings and shutdown of the main window.
#include "main_window.h"

#include "analysis/ui/averages_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_view.h"
#include "early_prices_read.h"
#include "first_paint_report.h"
#include "portfolio/ui/portfolio_page.h"
#include "settings/settings_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace sv {

namespace {

constexpr int DesignWidth = 843;
constexpr int DesignHeight = 518;

const char* const NoPricesText =
    "The Stockvane prices file is damaged or cannot be found. If you do not have a copy of the "
    "file, please reinstall the Stockvane software.";

QSettings windowSettings() {
    return QSettings(settings_keys::Organization, settings_keys::Application);
}

} // namespace

MainWindow::MainWindow(const AppPaths& paths, UserPrompts& prompts, EarlyPricesRead* early,
                       QWidget* parent)
    : QWidget(parent), paths_(paths), prompts_(prompts),
      document_(new ProgramDocument(paths.dataFolder, this)) {
    setObjectName("mainWindow");
    setWindowTitle("Stockvane");
    setMinimumSize(726, 400);
    createFrame();
    createPages();
    markStartUp("frame and pages made");
    createShareMenu();
    connectHandlers();
    connectDocument();
    createHintMode();
    createKeys();
    createServerSettingsEntry();
    placeOnScreen(QSize(DesignWidth, DesignHeight));
    markStartUp("controls made");
    startUp(early ? early->take(paths.dataFolder) : std::nullopt);
}

MainWindow::~MainWindow() = default;

HelpViewer* MainWindow::helpViewer() {
    // A link in a pop-up topic may have made the viewer already.
    if (!helpViewer_) helpViewer_ = findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!helpViewer_) helpViewer_ = new HelpViewer(this);
    return helpViewer_;
}

// The first paint queues what start-up left for after it: what is not on screen.
void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    QTimer::singleShot(0, this, &MainWindow::finishStartUp);
}

void MainWindow::finishStartUp() {
    helpViewer();
}

void MainWindow::startUp(std::optional<Result<PriceStore>> current) {
    {
        // Nothing is shown until the settings are in: one refresh at the end builds it all.
        const QSignalBlocker quiet(document_);
        if (!document_->loadSavedVersion(std::move(current))) {
            askWhereThePricesAre();
            return;
        }
        markStartUp("prices loaded");
        startedOk_ = true;
        QSettings settings = windowSettings();
        applySettings(readStoredSettings(settings));
        changeSpinValues();
        document_->setPennyThreshold(thresholdSpin_->value());
        markStartUp("settings applied");
        portfolioPage_->loadAtStart();
        markStartUp("portfolio loaded");
    }
    document_->refreshAll();
    markStartUp("views refreshed");
}

// Applies the stored settings: the frame's own, then each page's. Each control's change
// handler runs as the value is set, as when the user sets it.
void MainWindow::applySettings(const StoredSettings& stored) {
    if (!stored.main) return;
    const MainSettings& main = *stored.main;
    const ColoursSetting* colours = stored.colours ? &*stored.colours : nullptr;
    startMaximized_ = main.defaults.maximized;
    if (!startMaximized_ && main.size.width > 0 && main.size.height > 0)
        placeOnScreen(QSize(main.size.width, main.size.height));
    scopeBox_->setCurrentIndex(main.flags.scope < scopeBox_->count() ? main.flags.scope : 0);
    averagesPage_->restoreSettings(main.defaults, main.flags);
    highsLowsPage_->restoreSettings(main.flags, colours);
    legend_->restoreSettings(main.defaults, main.flags, colours);
    graph_->setShowGrid(main.flags.showGrid);
    if (colours) thresholdSpin_->setValue(colours->pennyThreshold);
}

// Tells where the prices file was looked for and lets the user pick another folder or make
// a demo market there, rather than only ending.
void MainWindow::askWhereThePricesAre() {
    const QString text = QString::fromLatin1(NoPricesText) + "\n\n" +
                         tr("Stockvane looked for stockvane.dat and stockvane.bak in %1.")
                             .arg(QString::fromStdString(paths_.dataFolder.string())) +
                         "\n" + QString::fromLatin1(document_->loadFailure()).trimmed();
    const int choice = prompts_.askChoice(
        this, text, {tr("Choose Folder..."), tr("Create Demo Market Here"), tr("Quit")});
    startChoice_ = choice == 0   ? StartChoice::ChooseFolder
                   : choice == 1 ? StartChoice::CreateDemo
                                 : StartChoice::Quit;
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_ || isMaximized()) return;
    placed_ = true;
    placeOnScreen(size());
}

// Gives the window its size, no larger than the screen's free area, centred on that area.
void MainWindow::placeOnScreen(QSize size) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(size);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    resize(size.boundedTo(area.size() - frameExtra).expandedTo(minimumSize()));
    QRect frame(QPoint(0, 0), size.boundedTo(area.size() - frameExtra) + frameExtra);
    frame.moveCenter(area.center());
    move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

void MainWindow::saveSettings() {
    MainSettings main;
    main.defaults.maximized = isMaximized();
    main.size = {width(), height()};
    main.flags.scope = scopeBox_->currentIndex();
    ColoursSetting colours;
    colours.pennyThreshold = document_->state().scope.pennyThreshold;
    averagesPage_->writeSettings(main.defaults, main.flags);
    highsLowsPage_->writeSettings(main.flags, colours);
    legend_->writeSettings(main.defaults, main.flags, colours);
    QSettings settings = windowSettings();
    writeStoredSettings(settings, main, colours);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!startedOk_) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
}

bool MainWindow::mayClose() {
    if (!document_->isModified()) return true;
    switch (prompts_.askYesNoCancel(this, "Save changes?")) {
    case UserPrompts::Answer::Yes:
        // A save that fails keeps the window open, so the unsaved work is not lost.
        return saveModified();
    case UserPrompts::Answer::No:
        return true;
    case UserPrompts::Answer::Cancel:
        return false;
    }
    return false;
}

} // namespace sv
