#include "backtest_page.h"

#include "analysis/crossovers.h"
#include "analysis/ui/page_controls.h"
#include "background_run.h"
#include "backtest_help_topics.h"
#include "ui/help_topic.h"
#include "ui/program_document.h"
#include "ui/spin_edit.h"

#include <QGuiApplication>
#include <QResizeEvent>

#include <algorithm>

namespace sv {

namespace {

// Memo1's top and what the page keeps under it, from the page's design.
constexpr int MemoMargin = 219;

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

void BacktestPage::resizeForPageHeight(int pageHeight) {
    Memo1_->resize(Memo1_->width(), std::max(0, pageHeight - MemoMargin));
}

void BacktestPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeForPageHeight(height());
}

} // namespace sv
