// The research tools of the page: the ranking of every share in scope by its best pair of
// lengths, the out-of-sample check and the statistics of a single backtest.
#include "backtest_page.h"

#include "background_run.h"
#include "backtest/backtest_report.h"
#include "backtest_help_topics.h"
#include "profit_map_view.h"
#include "ranking_model.h"
#include "statistics_panel.h"
#include "ui/help_topic.h"
#include "ui/place_control.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"

#include <QHeaderView>
#include <QMenu>
#include <QSortFilterProxyModel>

#include <memory>

namespace sv {

namespace {

// The test is the one PairSearcher::search makes: only OptimiseAverageProfit is measured per
// trade. Every other type, UseSettings included, reads as overall profit, which matters because
// rankShares does not look at the type before it starts.
QString measureName(const BacktestSettings& settings) {
    return settings.type == BacktestType::OptimiseAverageProfit
               ? QStringLiteral("average profit per trade")
               : QStringLiteral("overall profit");
}

} // namespace

// Builds the menu, the ranking table and the statistics panel. The table and the panel get the
// same rectangle and start hidden; showBelowResults later decides which of them is seen.
void BacktestPage::createResearchControls() {
    // One menu button in the free place beside the IMR keeps the page's own rows as they are.
    researchButton_ = place(new QToolButton(content_), "researchButton", 194, 105, 39, 22,
                            tr("Ranks every share, checks an optimisation out of sample and shows "
                               "the statistics of a backtest"));
    researchButton_->setText(tr("More"));
    researchButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(researchButton_);
    rankSharesAction_ = menu->addAction(tr("&Rank All Shares"));
    rankSharesAction_->setToolTip(tr("Finds the best pair of averages of every share in scope"));
    outOfSampleAction_ = menu->addAction(tr("Check &Out of Sample"));
    // Starts nothing by itself: the check mark is read through holdout() when a single backtest or
    // a ranking begins, so a change applies from the next run.
    outOfSampleAction_->setCheckable(true);
    outOfSampleAction_->setToolTip(tr("Optimises on the first two thirds of the graph and tests "
                                      "the best pair on the last third"));
    statisticsAction_ = menu->addAction(tr("Show &Statistics"));
    statisticsAction_->setCheckable(true);
    statisticsAction_->setToolTip(tr("Shows the statistics of each single backtest under the "
                                     "results"));
    researchButton_->setMenu(menu);

    rankingModel_ = new RankingModel(this);
    // Sorting happens in the proxy and leaves the model's rows in the ranking's order. A row
    // number of the view is therefore not one of the model and must go through mapToSource.
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(rankingModel_);
    // Sorts by the plain numbers; the display text would put "9%" above "12%".
    sorted->setSortRole(RankingModel::SortRole);
    rankingTable_ = new QTableView(content_);
    rankingTable_->setObjectName(QStringLiteral("rankingTable"));
    rankingTable_->setModel(sorted);
    // Ranked by value, best first, until a heading is clicked; every column keeps the width
    // of its heading (with the sort mark) and its widest figure.
    rankingTable_->horizontalHeader()->setSortIndicator(RankingModel::Value, Qt::DescendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the indicator has to be
    // set first.
    rankingTable_->setSortingEnabled(true);
    rankingTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rankingTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rankingTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    rankingTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rankingTable_->verticalHeader()->hide();
    rankingTable_->verticalHeader()->setDefaultSectionSize(18);
    rankingTable_->horizontalHeader()->setMinimumSectionSize(24);
    rankingTable_->setToolTip(tr("Double-click a share to select it with its best pair"));
    rankingTable_->setGeometry(3, 220, 235, 213);
    rankingTable_->hide();

    statisticsPanel_ = new StatisticsPanel(content_);
    statisticsPanel_->setGeometry(3, 220, 235, 213);
    statisticsPanel_->hide();
    for (QWidget* control :
         {static_cast<QWidget*>(researchButton_), static_cast<QWidget*>(rankingTable_),
          static_cast<QWidget*>(statisticsPanel_)})
        setHelpTopic(control, BacktestTopic);
}

// The share of the graph kept back for the check, or nothing when the check is off. Callers take
// an empty result as "do not check", so no separate flag is passed on.
std::optional<double> BacktestPage::holdout() const {
    if (!outOfSampleAction_->isChecked()) return std::nullopt;
    return DefaultHoldout;
}

// Keeps at most one of the map, the ranking and the statistics visible. A null panel differs from
// all three, so it hides them all and shows nothing.
void BacktestPage::showBelowResults(QWidget* panel) {
    for (QWidget* other : {static_cast<QWidget*>(mapView_), static_cast<QWidget*>(rankingTable_),
                           static_cast<QWidget*>(statisticsPanel_)})
        if (other != panel) other->hide();
    // The tip belongs to the map and is a widget of its own, so hiding the map alone would leave
    // it standing.
    if (panel != mapView_) contourTipLabel_->hide();
    if (panel) panel->show();
    layOutResults();
    showResultsEnd();
}

void BacktestPage::showStatistics(const BacktestStatistics& statistics) {
    statisticsPanel_->setStatistics(statistics);
    showBelowResults(statisticsPanel_);
}

// Ranks in the background: settings, scope and prices are copied here, the worker fills a shared
// result, and rankingEnded shows it once BackgroundRun reports the end. A refused search returns
// before the pane or the selection is touched.
void BacktestPage::rankShares() {
    if (running_) return;
    const BacktestSettings settings = settingsFromControls();
    if (const Result<void> check = checkSearchSettings(settings); !check) {
        prompts_.showError(this, fromCp1252(check.error()));
        return;
    }
    if (settings.clearResults) resultsPane_->clear();
    // The run reads its own copy of the prices; the share list follows it as it follows a
    // run over every share, and gets its selection back at the end.
    auto store = std::make_shared<const PriceStore>(document_.store());
    // Shared by the worker, which writes it, and the finished handler, which moves it out. Both
    // lambdas hold it, so it outlives this method.
    auto result = std::make_shared<MarketRanking>();
    const ScopeSettings scope = document_.state().scope;
    const RankingOptions options{holdout(), 0};
    // Must be read before the run starts, as the share list moves with its progress. An empty name
    // stands for the category average, and rankingEnded relies on that.
    selectionBeforeRanking_ =
        document_.categoryAverageSelected() ? std::string() : document_.state().selectedShareName;
    // What an earlier run left under the results is not this ranking's.
    showBelowResults(nullptr);
    setRunning(true);
    // Connected before the start so that the end of a short run cannot be missed. Being
    // single-shot, the handler is gone before the next run, which connects its own.
    connect(
        backgroundRun_, &BackgroundRun::finished, this,
        [this, result, settings] { rankingEnded(std::move(*result), settings); },
        Qt::SingleShotConnection);
    // Captures copies and shared pointers but not the page, so the worker reads no page or
    // document state that the user may change meanwhile.
    backgroundRun_->start([store, result, scope, settings, options](RunProgress& progress) {
        *result = rankAllShares(*store, scope, settings, options,
                                [&progress](int done, int count, const std::string& name) {
                                    // Called with each step of the ranking; returning false after
                                    // a cancel asks it to stop, and what was ranked by then still
                                    // reaches rankingEnded.
                                    progress.report(done, count, name);
                                    return !progress.cancelled();
                                });
    });
}

// Runs after a cancelled ranking too, and shows the shares it holds. The selection is put back
// only after setRunning(false), when the run no longer steers it.
void BacktestPage::rankingEnded(MarketRanking ranking, const BacktestSettings& settings) {
    setRunning(false);
    if (selectionBeforeRanking_.empty())
        document_.selectCategoryAverage();
    else
        document_.selectShare(selectionBeforeRanking_, true);
    // With 40 of 150 shares ranked before a cancel, this gives "Ranked 40 of 150 shares by their
    // best overall profit over the last 12 months (cancelled)."
    QString summary = tr("Ranked %1 of %2 shares by their best %3 over the last %4 months%5.")
                          .arg(ranking.shares.size())
                          .arg(ranking.shareCount)
                          .arg(measureName(settings))
                          .arg(settings.months)
                          .arg(ranking.cancelled ? tr(" (cancelled)") : QString());
    resultsPane_->appendPlainText(summary + QLatin1Char('\n') + fromCp1252(reportSeparator()));
    // The summary above reads the ranking, so it can be moved away only now.
    rankingModel_->setRanking(std::move(ranking));
    // A heading clicked for an earlier ranking may have changed the order; each new one starts
    // with the best value on top.
    rankingTable_->sortByColumn(RankingModel::Value, Qt::DescendingOrder);
    rankingTable_->scrollToTop();
    showBelowResults(rankingTable_);
}

void BacktestPage::onRankingDoubleClicked(const QModelIndex& index) {
    // setRunning does not disable the table, so a double click during a run has to be refused
    // here.
    if (!index.isValid() || running_) return;
    // The cast holds because createResearchControls gives the table this proxy and no other model.
    const auto* sorted = static_cast<const QSortFilterProxyModel*>(rankingTable_->model());
    const RankedShare& share = rankingModel_->share(sorted->mapToSource(index).row());
    document_.selectShare(share.name, true);
    // A share without a best pair is still selected, but the page's two lengths stay as they are.
    if (!share.best.found()) return;
    setLength(testAverage1Spin_, share.best.first);
    setLength(testAverage2Spin_, share.best.second);
}

} // namespace sv
