// Start-up, settings and shutdown of the main window.
#include "main_window.h"

#include "analysis/ui/averages_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_view.h"
#include "portfolio_scan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>

namespace sv {

namespace {

constexpr int DesignWidth = 843;
constexpr int DesignHeight = 518;

const char* const NoPricesText =
    "The Stockvane prices file is damaged or cannot be found. If you do not have a copy of the "
    "file, please reinstall the Stockvane software.";

QSettings windowSettings() { return QSettings("Brackenly", "Stockvane"); }

} // namespace

TForm1::TForm1(const AppPaths& paths, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), paths_(paths), prompts_(prompts),
      document_(new ProgramDocument(paths.dataFolder, this)) {
    setObjectName("Form1");
    setWindowTitle("Stockvane");
    setMinimumSize(726, 400);
    helpViewer_ = new HelpViewer(this);
    createFrame();
    createPages();
    createPopupMenu();
    connectHandlers();
    connectDocument();
    createHintMode();
    createKeys();
    placeOnScreen(QSize(DesignWidth, DesignHeight));
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    {
        // Nothing is shown until the settings are in: one refresh at the end builds it all.
        const QSignalBlocker quiet(document_);
        if (!document_->loadAtStart()) {
            prompts_.showError(this, NoPricesText);
            QCoreApplication::exit(1);
            return;
        }
        startedOk_ = true;
        QSettings settings = windowSettings();
        applySettings(readStoredSettings(settings));
        changeSpinValues();
        document_->setPennyThreshold(spnThreshold->value());
        fillPortfolioList();
    }
    document_->refresh();
}

// Applies the stored settings in the order the controls expect; each control's change
// handler runs as the value is set, as when the user sets it.
void TForm1::applySettings(const StoredSettings& stored) {
    if (!stored.main) return;
    const MainSettings& main = *stored.main;
    startMaximized_ = main.defaults.maximized;
    if (!startMaximized_ && main.size.width > 0 && main.size.height > 0)
        placeOnScreen(QSize(main.size.width, main.size.height));
    averagesSheet->spnAverage1->setValue(main.defaults.average1);
    averagesSheet->spnAverage2->setValue(main.defaults.average2);
    changeSpinValues();
    averagesSheet->spnCrossing->setValue(main.defaults.crossing);
    averagesSheet->chkRecentCrossing->setChecked(main.flags.recentCrossing);
    lstScope->setCurrentIndex(main.flags.scope < lstScope->count() ? main.flags.scope : 0);
    averagesSheet->chkRising->setChecked(main.flags.rising);
    averagesSheet->chkFalling->setChecked(main.flags.falling);
    averagesSheet->setSimpleAverages(main.flags.simpleAverages);
    changeSpinValues();
    highLowSheet->spnHighLow->setValue(main.flags.highLow);
    legend->spnMonths->setValue(main.defaults.months);
    legend->chkShowGrid->setChecked(main.flags.showGrid);
    Graph->setShowGrid(main.flags.showGrid);
    // The optional colours value counts only beside the three main values.
    if (stored.colours) {
        const ColoursSetting& colours = *stored.colours;
        const Rgb first = colourFromCode(colours.colour1), second = colourFromCode(colours.colour2);
        legend->setAverageColours(QColor(first.r, first.g, first.b), QColor(second.r, second.g, second.b));
        highLowSheet->spnHighLowMonths->setValue(colours.highLowMonths);
        spnThreshold->setValue(colours.pennyThreshold);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_ || isMaximized()) return;
    placed_ = true;
    placeOnScreen(size());
}

// Gives the window its size, no larger than the screen's free area, centred on that area.
void TForm1::placeOnScreen(QSize size) {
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

void TForm1::fillPortfolioList() {
    lstPortfolio->clear();
    for (const std::string& name : portfolioNames(paths_.programFolder))
        lstPortfolio->addItem(QString::fromStdString(name));
    lstPortfolio->addItem(QString());
    lstPortfolio->setCurrentIndex(0);
}

MainSettings TForm1::currentMainSettings() const {
    MainSettings main;
    main.defaults.maximized = isMaximized();
    main.defaults.average1 = averagesSheet->spnAverage1->value();
    main.defaults.average2 = averagesSheet->spnAverage2->value();
    main.defaults.crossing = averagesSheet->spnCrossing->value();
    main.defaults.months = legend->spnMonths->value();
    main.size = {width(), height()};
    main.flags.scope = lstScope->currentIndex();
    main.flags.rising = averagesSheet->chkRising->isChecked();
    main.flags.falling = averagesSheet->chkFalling->isChecked();
    main.flags.recentCrossing = averagesSheet->chkRecentCrossing->isChecked();
    main.flags.showGrid = legend->chkShowGrid->isChecked();
    main.flags.simpleAverages = averagesSheet->simpleAverages();
    main.flags.highLow = highLowSheet->spnHighLow->value();
    return main;
}

ColoursSetting TForm1::currentColours() const {
    auto code = [](const QColor& colour) {
        return colourCode(Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                              static_cast<std::uint8_t>(colour.blue())});
    };
    ColoursSetting colours;
    colours.colour1 = code(legend->averageColour1());
    colours.colour2 = code(legend->averageColour2());
    colours.highLowMonths = highLowSheet->spnHighLowMonths->value();
    colours.pennyThreshold = document_->state().scope.pennyThreshold;
    return colours;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!startedOk_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TForm1::FormCloseQuery() {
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

void TForm1::FormClose() {
    QSettings settings = windowSettings();
    writeStoredSettings(settings, currentMainSettings(), currentColours());
}

} // namespace sv
