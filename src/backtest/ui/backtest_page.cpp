#include "backtest_page.h"

#include "analysis/crossovers.h"
#include "analysis/ui/page_controls.h"
#include "background_run.h"
#include "backtest_help_topics.h"
#include "profit_map_view.h"
#include "statistics_panel.h"
#include "ui/help_topic.h"
#include "ui/program_document.h"
#include "ui/spin_edit.h"

#include <QGuiApplication>
#include <QResizeEvent>

#include <algorithm>

namespace sv {

namespace {

// What the page keeps above and below Memo1, without and with the map under it, and the
// map's distance from Memo1's height.
constexpr int MemoMargin = 219;
constexpr int MemoMarginOverMap = 441;
constexpr int MapBelowMemo = 220;

} // namespace

BacktestPage::BacktestPage(ProgramDocument& document, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), document_(document), prompts_(prompts),
      backgroundRun_(new BackgroundRun(this)) {
    setObjectName(QStringLiteral("backtestSheet"));
    setHelpTopic(this, BacktestTopic);
    createControls();
    connectHandlers();
}

BacktestPage::~BacktestPage() {
    // A run still going is cancelled and waited for before the page's members go.
    delete backgroundRun_;
    if (running_) QGuiApplication::restoreOverrideCursor();
}

void BacktestPage::connectHandlers() {
    onSpinTextChange(spnTestAv1_, [this] { spnTestAv1Change(); });
    onSpinTextChange(spnTestAv2_, [this] { spnTestAv2Change(); });
    connect(optTestSimple_, &QRadioButton::clicked, this, &BacktestPage::optTestSimpleClick);
    connect(optTestExp_, &QRadioButton::clicked, this, &BacktestPage::optTestExpClick);
    connect(btnGetResults_, &QPushButton::clicked, this, &BacktestPage::btnGetResultsClick);
    connect(actRankShares_, &QAction::triggered, this, &BacktestPage::btnRankSharesClick);
    connect(grdRanking_, &QTableView::doubleClicked, this, &BacktestPage::grdRankingDoubleClick);
    connect(actStatistics_, &QAction::toggled, this, [this](bool on) {
        if (!on && !pnlStatistics_->isHidden()) showBelowResults(nullptr);
    });
    connect(Image1_, &ProfitMapView::gaugeMoved, this, &BacktestPage::updateGauge);
    connect(Image1_, &ProfitMapView::tipHidden, lblContourTip_, &QWidget::hide);
    connect(Image1_, &ProfitMapView::helpRequested, this,
            [this] { emit helpRequested(ProfitMapTopic, Image1_); });
    connect(Image1_, &ProfitMapView::saveRequested, this, &BacktestPage::saveMap);
    connect(backgroundRun_, &BackgroundRun::progressed, this,
            [this](int done, int total, const QString& name) {
                prgRun_->setRange(0, total);
                prgRun_->setValue(done);
                if (!name.isEmpty()) emit runningShare(name);
            });
}

AverageSettings BacktestPage::averagesFromControls() const {
    return averageSettingsFrom(spinValue(spnTestAv1_), spinValue(spnTestAv2_), simpleAverages_);
}

BacktestSettings BacktestPage::settingsFromControls() const {
    BacktestSettings settings;
    settings.averages = averagesFromControls();
    settings.months = months_ ? months_() : 36;
    settings.buyParallel = chkBuyParallel_->isChecked();
    settings.sellParallel = chkSellParallel_->isChecked();
    settings.spreadBet = chkSpreadBet_->isChecked();
    settings.imr = spinValue(spnMargin_);
    settings.maxBet = spinValue(spnMaxBet_);
    settings.direction = static_cast<TradeDirection>(std::max(0, lstShortLong_->currentIndex()));
    settings.type = static_cast<BacktestType>(std::max(0, lstBacktestType_->currentIndex()));
    settings.clearResults = chkClearResults_->isChecked();
    settings.useYahoo = chkUseYahoo_->isChecked();
    return settings;
}

void BacktestPage::changeSpinValues() {
    enableStart();
    document_.setAverages(averagesFromControls());
}

bool BacktestPage::isRunning() const {
    return running_;
}

bool BacktestPage::pageIsActive() const {
    return isActivePage(this);
}

// Start runs only with two different lengths; while a run goes on it is its Cancel.
void BacktestPage::enableStart() {
    if (running_) return;
    btnGetResults_->setEnabled(spinValue(spnTestAv1_) != spinValue(spnTestAv2_));
}

void BacktestPage::lengthChanged(QSpinBox* spin) {
    if (!processSpinEdit(spin)) return;
    enableStart();
    // The shared lengths are this page's only while it is on show.
    if (pageIsActive()) changeSpinValues();
}

// A spin box set by the program does not report the change of its text: its handler is
// called here, as the user's typing would call it.
void BacktestPage::setLength(QSpinBox* spin, int days) {
    spin->setValue(days);
    lengthChanged(spin);
}

void BacktestPage::spnTestAv1Change() {
    lengthChanged(spnTestAv1_);
}

void BacktestPage::spnTestAv2Change() {
    lengthChanged(spnTestAv2_);
}

void BacktestPage::optTestSimpleClick() {
    simpleAverages_ = true;
    if (pageIsActive()) changeSpinValues();
}

void BacktestPage::optTestExpClick() {
    simpleAverages_ = false;
    if (pageIsActive()) changeSpinValues();
}

// The map, the ranking and the statistics take turns in one place under Memo1.
void BacktestPage::resizeForPageHeight(int pageHeight) {
    QWidget* below = nullptr;
    for (QWidget* panel : {static_cast<QWidget*>(Image1_), static_cast<QWidget*>(grdRanking_),
                           static_cast<QWidget*>(pnlStatistics_)})
        if (panel && !panel->isHidden()) below = panel;
    const int memoHeight = std::max(0, pageHeight - (below ? MemoMarginOverMap : MemoMargin));
    Memo1_->resize(Memo1_->width(), memoHeight);
    if (below) below->move(below->x(), memoHeight + MapBelowMemo);
}

void BacktestPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeForPageHeight(height());
}

} // namespace sv
