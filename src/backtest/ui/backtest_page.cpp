#include "backtest_page.h"

#include "analysis/crossovers.h"
#include "background_run.h"
#include "backtest_help_topics.h"
#include "profit_map_view.h"
#include "statistics_panel.h"
#include "ui/help_topic.h"
#include "ui/page_controls.h"
#include "ui/program_document.h"
#include "ui/spin_edit.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace sv {

namespace {

// What the page keeps above and below the results pane, without and with the map under it,
// and the map's distance from the results pane's height. The ranking and the statistics
// stand in the map's place, four pixels shorter.
constexpr int ResultsTop = 215;
constexpr int ResultsMargin = 219;
constexpr int ResultsMarginOverMap = 441;
constexpr int MapBelowResults = 220;
constexpr int PanelHeight = 213;
constexpr int PanelMargin = ResultsMarginOverMap - PanelHeight; // above the results, between, below
// The fewest lines the results pane shows, so that a short window scrolls the page rather
// than hiding the results.
constexpr int FewestResultLines = 5;

} // namespace

BacktestPage::BacktestPage(ProgramDocument& document, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), document_(document), prompts_(prompts),
      backgroundRun_(new BackgroundRun(this)), scroller_(new QScrollArea(this)),
      content_(new QWidget) {
    setObjectName(QStringLiteral("backtestPage"));
    setHelpTopic(this, BacktestTopic);
    // The controls stand on a page of their own that scrolls when the window is too short for
    // them, the results and the map together.
    scroller_->setObjectName(QStringLiteral("backtestScroller"));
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
    onSpinTextChange(testAverage1Spin_, [this] { onTestAverage1Changed(); });
    onSpinTextChange(testAverage2Spin_, [this] { onTestAverage2Changed(); });
    connect(testSimpleRadio_, &QRadioButton::clicked, this, &BacktestPage::onTestSimpleClicked);
    connect(testExponentialRadio_, &QRadioButton::clicked, this,
            &BacktestPage::onTestExponentialClicked);
    connect(getResultsButton_, &QPushButton::clicked, this, &BacktestPage::runBacktest);
    connect(rankSharesAction_, &QAction::triggered, this, &BacktestPage::rankShares);
    connect(rankingTable_, &QTableView::doubleClicked, this, &BacktestPage::onRankingDoubleClicked);
    connect(statisticsAction_, &QAction::toggled, this, [this](bool on) {
        if (!on && !statisticsPanel_->isHidden()) showBelowResults(nullptr);
    });
    connect(mapView_, &ProfitMapView::gaugeMoved, this, &BacktestPage::updateGauge);
    connect(mapView_, &ProfitMapView::tipHidden, contourTipLabel_, &QWidget::hide);
    connect(mapView_, &ProfitMapView::helpRequested, this,
            [this] { emit helpRequested(ProfitMapTopic, mapView_); });
    connect(mapView_, &ProfitMapView::saveRequested, this, &BacktestPage::saveMap);
    connect(backgroundRun_, &BackgroundRun::progressed, this,
            [this](int done, int total, const QString& name) {
                runProgressBar_->setRange(0, total);
                runProgressBar_->setValue(done);
                if (!name.isEmpty()) emit runningShare(name);
            });
}

AverageSettings BacktestPage::averagesFromControls() const {
    return averageSettingsFrom(spinValue(testAverage1Spin_), spinValue(testAverage2Spin_),
                               simpleAverages_);
}

BacktestSettings BacktestPage::settingsFromControls() const {
    BacktestSettings settings;
    settings.averages = averagesFromControls();
    settings.months = months_ ? months_() : 36;
    settings.buyParallel = buyParallelCheck_->isChecked();
    settings.sellParallel = sellParallelCheck_->isChecked();
    settings.spreadBet = spreadBetCheck_->isChecked();
    settings.imr = spinValue(marginSpin_);
    settings.maxBet = spinValue(maxBetSpin_);
    settings.direction = static_cast<TradeDirection>(std::max(0, shortLongBox_->currentIndex()));
    settings.type = static_cast<BacktestType>(std::max(0, backtestTypeBox_->currentIndex()));
    settings.clearResults = clearResultsCheck_->isChecked();
    settings.useYahoo = useYahooCheck_->isChecked();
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
    getResultsButton_->setEnabled(spinValue(testAverage1Spin_) != spinValue(testAverage2Spin_));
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

void BacktestPage::onTestAverage1Changed() {
    lengthChanged(testAverage1Spin_);
}

void BacktestPage::onTestAverage2Changed() {
    lengthChanged(testAverage2Spin_);
}

void BacktestPage::onTestSimpleClicked() {
    simpleAverages_ = true;
    if (pageIsActive()) changeSpinValues();
}

void BacktestPage::onTestExponentialClicked() {
    simpleAverages_ = false;
    if (pageIsActive()) changeSpinValues();
}

QWidget* BacktestPage::panelBelowResults() const {
    for (QWidget* panel : {static_cast<QWidget*>(mapView_), static_cast<QWidget*>(rankingTable_),
                           static_cast<QWidget*>(statisticsPanel_)})
        if (panel && !panel->isHidden()) return panel;
    return nullptr;
}

void BacktestPage::resizeForPageHeight(int pageHeight) {
    if (pageHeight != height()) resize(width(), pageHeight);
    layOutResults();
}

// The map, the ranking and the statistics take turns in one place under the results pane.
// The results pane takes the height the controls and that panel leave, but never less than
// a few lines: the page then scrolls. The page's width beyond its design width widens the
// results pane and the panel; the map, a picture of fixed size, stays centred.
void BacktestPage::layOutResults() {
    QWidget* below = panelBelowResults();
    const int fewest = FewestResultLines * resultsPane_->fontMetrics().lineSpacing() +
                       2 * resultsPane_->frameWidth() +
                       2 * int(resultsPane_->document()->documentMargin());
    const int needed = (below ? ResultsMarginOverMap : ResultsMargin) + fewest;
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
        resultsPane_->setGeometry(3, ResultsTop, resultsWidth, B - ResultsMargin);
        return;
    }
    if (below == mapView_) {
        const int resultsHeight = B - ResultsMarginOverMap;
        resultsPane_->setGeometry(3, ResultsTop, resultsWidth, resultsHeight);
        mapView_->setShownWidth(contentWidth);
        mapView_->move((contentWidth - mapView_->width()) / 2, resultsHeight + MapBelowResults);
        return;
    }
    // A tall page shares its height between the results and the table or the figures.
    const int shared = B - PanelMargin;
    const int panelHeight = std::max(PanelHeight, shared / 2);
    const int resultsHeight = shared - panelHeight;
    resultsPane_->setGeometry(3, ResultsTop, resultsWidth, resultsHeight);
    below->setGeometry(3, resultsHeight + MapBelowResults, resultsWidth, panelHeight);
}

// Brings the end of the results and the whole panel under them into view: the last lines of
// the results pane, and the part of the page that holds them.
void BacktestPage::showResultsEnd() {
    QScrollBar* lines = resultsPane_->verticalScrollBar();
    lines->setValue(lines->maximum());
    QScrollBar* page = scroller_->verticalScrollBar();
    page->setValue(panelBelowResults() ? page->maximum() : resultsPane_->geometry().bottom());
}

void BacktestPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutResults();
}

} // namespace sv
