#include "backtest_page.h"

#include "analysis/crossovers.h"
#include "ui/page_controls.h"
#include "background_run.h"
#include "backtest_help_topics.h"
#include "profit_map_view.h"
#include "statistics_panel.h"
#include "ui/help_topic.h"
#include "ui/program_document.h"
#include "ui/spin_edit.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace sv {

namespace {

// What the page keeps above and below Memo1, without and with the map under it, and the
// map's distance from Memo1's height. The ranking and the statistics stand in the map's
// place, four pixels shorter.
constexpr int MemoTop = 215;
constexpr int MemoMargin = 219;
constexpr int MemoMarginOverMap = 441;
constexpr int MapBelowMemo = 220;
constexpr int PanelHeight = 213;
constexpr int PanelMargin = MemoMarginOverMap - PanelHeight; // above Memo1, between, below
// The fewest lines the results pane shows, so that a short window scrolls the page rather
// than hiding the results.
constexpr int FewestResultLines = 5;

} // namespace

BacktestPage::BacktestPage(ProgramDocument& document, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), document_(document), prompts_(prompts),
      backgroundRun_(new BackgroundRun(this)), scroller_(new QScrollArea(this)),
      content_(new QWidget) {
    setObjectName(QStringLiteral("backtestSheet"));
    setHelpTopic(this, BacktestTopic);
    // The controls stand on a page of their own that scrolls when the window is too short for
    // them, the results and the map together.
    scroller_->setObjectName(QStringLiteral("scrBacktest"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidget(content_);
    scroller_->setFocusPolicy(Qt::NoFocus);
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

QWidget* BacktestPage::panelBelowResults() const {
    for (QWidget* panel : {static_cast<QWidget*>(Image1_), static_cast<QWidget*>(grdRanking_),
                           static_cast<QWidget*>(pnlStatistics_)})
        if (panel && !panel->isHidden()) return panel;
    return nullptr;
}

void BacktestPage::resizeForPageHeight(int pageHeight) {
    if (pageHeight != height()) resize(width(), pageHeight);
    layOutResults();
}

// The map, the ranking and the statistics take turns in one place under Memo1. Memo1 takes
// the height the controls and that panel leave, but never less than a few lines: the page
// then scrolls. The page's width beyond its design width widens Memo1 and the panel; the
// map, a picture of fixed size, stays centred.
void BacktestPage::layOutResults() {
    QWidget* below = panelBelowResults();
    const int fewest = FewestResultLines * Memo1_->fontMetrics().lineSpacing() +
                       2 * Memo1_->frameWidth() + 2 * int(Memo1_->document()->documentMargin());
    const int needed = (below ? MemoMarginOverMap : MemoMargin) + fewest;
    const bool scrolls = height() < needed;
    const int scrollBar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                         scroller_->verticalScrollBar())
                                  : 0;
    const int B = std::max(height(), needed);
    const int contentWidth = width() - scrollBar;
    scroller_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroller_->setGeometry(rect());
    content_->resize(contentWidth, B);
    const int resultsWidth = contentWidth - 6;
    if (!below) {
        Memo1_->setGeometry(3, MemoTop, resultsWidth, B - MemoMargin);
        return;
    }
    if (below == Image1_) {
        const int memoHeight = B - MemoMarginOverMap;
        Memo1_->setGeometry(3, MemoTop, resultsWidth, memoHeight);
        Image1_->setShownWidth(contentWidth);
        Image1_->move((contentWidth - Image1_->width()) / 2, memoHeight + MapBelowMemo);
        return;
    }
    // A tall page shares its height between the results and the table or the figures.
    const int shared = B - PanelMargin;
    const int panelHeight = std::max(PanelHeight, shared / 2);
    const int memoHeight = shared - panelHeight;
    Memo1_->setGeometry(3, MemoTop, resultsWidth, memoHeight);
    below->setGeometry(3, memoHeight + MapBelowMemo, resultsWidth, panelHeight);
}

// Brings the end of the results and the whole panel under them into view: the last lines of
// Memo1, and the part of the page that holds them.
void BacktestPage::showResultsEnd() {
    QScrollBar* lines = Memo1_->verticalScrollBar();
    lines->setValue(lines->maximum());
    QScrollBar* page = scroller_->verticalScrollBar();
    page->setValue(panelBelowResults() ? page->maximum() : Memo1_->geometry().bottom());
}

void BacktestPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutResults();
}

} // namespace sv
