#pragma once

#include "backtest/all_shares_run.h"
#include "backtest/backtest_settings.h"
#include "backtest/backtest_statistics.h"
#include "backtest/map/profit_map_picture.h"
#include "backtest/research/market_ranking.h"
#include "backtest/search/profit_search.h"
#include "backtest/settings_line.h"
#include "backtest/yahoo/yahoo_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sv {

class BackgroundRun;
class ProfitMapView;
class RankingModel;
class StatisticsPanel;
class ProgramDocument;
class UserPrompts;

// The Backtest page: the settings of a crossover backtest, Start, and the results pane. A run
// trades the rule over the selected share's graph series, over every share in scope (when the
// category average is selected) or over a Yahoo price file, and writes its report into the
// results pane. The two optimising types try every pair of lengths on the selected series
// instead, draw the results as a grey map (mapView) and make the best pair the page's lengths;
// holding the mouse on the map shows a pair's value in contourTipLabel and makes it the
// lengths. While the page is the active one its lengths and kind are the document's averages,
// so the graph shows the averages under test.
class BacktestPage final : public QWidget {
    Q_OBJECT
  public:
    BacktestPage(ProgramDocument& document, UserPrompts& prompts, QWidget* parent = nullptr);
    ~BacktestPage() override;

    // Makes this page's lengths (in ascending order) and kind the document's averages.
    void changeSpinValues();
    // Follows the page's own height B: the results pane takes what the controls above it
    // leave, less the map's place while the map is shown, and the page scrolls when that is
    // less than a few lines.
    void resizeForPageHeight(int pageHeight);
    // The scroll area that holds the page's controls.
    QScrollArea* scroller() const { return scroller_; }
    // True from Start until the run's report is written.
    bool isRunning() const;
    // Where the page reads the graph's months (monthsSpin, 1..36) for runs on the stored
    // prices; 36 until it is given.
    void setMonthsSource(std::function<int()> months) { months_ = std::move(months); }

    // The lengths of the spin edits in ascending order with the kind last chosen here. A
    // hint-mode click on an option button moves the option but chooses nothing, so the kind
    // is kept apart from the buttons.
    AverageSettings averagesFromControls() const;
    // Every setting of a run as the controls and the graph's months stand.
    BacktestSettings settingsFromControls() const;

    // The controls, for the tests and the help screenshots.
    QSpinBox* testAverage1Spin() const { return testAverage1Spin_; }
    QSpinBox* testAverage2Spin() const { return testAverage2Spin_; }
    QRadioButton* testSimpleRadio() const { return testSimpleRadio_; }
    QRadioButton* testExponentialRadio() const { return testExponentialRadio_; }
    QCheckBox* buyParallelCheck() const { return buyParallelCheck_; }
    QCheckBox* sellParallelCheck() const { return sellParallelCheck_; }
    QCheckBox* spreadBetCheck() const { return spreadBetCheck_; }
    QSpinBox* marginSpin() const { return marginSpin_; }
    QSpinBox* maxBetSpin() const { return maxBetSpin_; }
    QComboBox* shortLongBox() const { return shortLongBox_; }
    QComboBox* backtestTypeBox() const { return backtestTypeBox_; }
    QPushButton* getResultsButton() const { return getResultsButton_; }
    QCheckBox* clearResultsCheck() const { return clearResultsCheck_; }
    QCheckBox* useYahooCheck() const { return useYahooCheck_; }
    QPlainTextEdit* resultsPane() const { return resultsPane_; }
    QProgressBar* runProgressBar() const { return runProgressBar_; }
    // Made when first asked for: a file dialog lists its folder as it is made, which
    // start-up need not wait for.
    QFileDialog* yahooFileDialog();
    ProfitMapView* mapView() const { return mapView_; }
    QLabel* contourTipLabel() const { return contourTipLabel_; }
    // The research tools: every share in scope ranked by its best pair, the check of an
    // optimisation on the window's last third, and the figures of a single backtest.
    // They are the entries of the menu of researchButton.
    QToolButton* researchButton() const { return researchButton_; }
    QAction* rankSharesAction() const { return rankSharesAction_; }
    QAction* outOfSampleAction() const { return outOfSampleAction_; }
    QAction* statisticsAction() const { return statisticsAction_; }
    QTableView* rankingTable() const { return rankingTable_; }
    StatisticsPanel* statisticsPanel() const { return statisticsPanel_; }
    // The values of the last search, as the tip reads them.
    const ProfitMap& profitMap() const { return profitMap_; }

    // How long Start may hold the window while a search runs before the search shows its
    // progress and Cancel and lets the window take input again.
    void setSearchPatience(int milliseconds) { searchPatience_ = milliseconds; }

  signals:
    // The share an all-shares run is at, at most every 100 ms: the window selects its item
    // in the share list without acting on the selection.
    void runningShare(const QString& nameSlot);
    // A run that lets the window take input has started and has ended: meanwhile the window
    // keeps the share selection as it is.
    void runStarted();
    void runFinished();
    // The control asks for its help topic to be shown as a pop-up (a press on the map with
    // another button than the left one).
    void helpRequested(int topic, QWidget* control);

  public slots:
    void runBacktest();
    void rankShares();
    // Selects the share of the ranking's row and makes its best pair the page's lengths.
    void onRankingDoubleClicked(const QModelIndex& index);
    void onTestAverage1Changed();
    void onTestAverage2Changed();
    void onTestSimpleClicked();
    void onTestExponentialClicked();
    // Shows the tip for the point of the map and makes its pair the page's lengths.
    void updateGauge(QPoint at);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createControls();
    void createRunControls();
    void createMapControls();
    void createResearchControls();
    void connectHandlers();
    void lengthChanged(QSpinBox* spin);
    void setLength(QSpinBox* spin, int days);
    void enableStart();
    bool pageIsActive() const;

    // The runs of Start.
    std::optional<YahooData> chooseYahooFile();
    void backtestUsingSettings(const BacktestSettings& settings, std::optional<YahooData> yahoo);
    void backtestAllShares(const BacktestSettings& settings);
    void allSharesRunEnded();
    void findProfits(const BacktestSettings& settings, std::optional<YahooData> yahoo);
    void searchEnded(const ProfitSearch& search, const BacktestSettings& settings,
                     const ReportSubject& subject);
    void showMap(const ProfitSearch& search);
    void hideMap();
    void saveMap();
    void setRunning(bool running);
    void writeLines(const std::vector<std::string>& lines);
    void writeCheckLines(std::vector<std::string> lines);
    void setResultsTabStops();

    // The research tools.
    void rankingEnded(MarketRanking ranking, const BacktestSettings& settings);
    void showBelowResults(QWidget* panel);
    QWidget* panelBelowResults() const;
    void layOutResults();
    void showResultsEnd();
    static QString startCaption();
    void showStatistics(const BacktestStatistics& statistics);
    std::optional<double> holdout() const;

    ProgramDocument& document_;
    UserPrompts& prompts_;
    std::function<int()> months_;
    bool simpleAverages_ = true;
    bool running_ = false;
    BackgroundRun* backgroundRun_;
    QScrollArea* scroller_;
    QWidget* content_;
    int searchPatience_ = 250;
    ProfitMap profitMap_;
    MapPicture mapPicture_;

    QLabel* testAverage1Label_ = nullptr;
    QSpinBox* testAverage1Spin_ = nullptr;
    QLabel* testAverage2Label_ = nullptr;
    QSpinBox* testAverage2Spin_ = nullptr;
    QLabel* testTypeLabel_ = nullptr;
    QRadioButton* testSimpleRadio_ = nullptr;
    QRadioButton* testExponentialRadio_ = nullptr;
    QCheckBox* buyParallelCheck_ = nullptr;
    QCheckBox* sellParallelCheck_ = nullptr;
    QCheckBox* spreadBetCheck_ = nullptr;
    QSpinBox* marginSpin_ = nullptr;
    QLabel* limitLabel_ = nullptr;
    QSpinBox* maxBetSpin_ = nullptr;
    QLabel* tradeLabel_ = nullptr;
    QComboBox* shortLongBox_ = nullptr;
    QComboBox* backtestTypeBox_ = nullptr;
    QPushButton* getResultsButton_ = nullptr;
    QCheckBox* clearResultsCheck_ = nullptr;
    QCheckBox* useYahooCheck_ = nullptr;
    QLabel* resultsLabel_ = nullptr;
    QPlainTextEdit* resultsPane_ = nullptr;
    QProgressBar* runProgressBar_ = nullptr;
    QFileDialog* yahooFileDialog_ = nullptr;
    ProfitMapView* mapView_ = nullptr;
    QLabel* contourTipLabel_ = nullptr;
    QToolButton* researchButton_ = nullptr;
    QAction* rankSharesAction_ = nullptr;
    QAction* outOfSampleAction_ = nullptr;
    QAction* statisticsAction_ = nullptr;
    QTableView* rankingTable_ = nullptr;
    RankingModel* rankingModel_ = nullptr;
    StatisticsPanel* statisticsPanel_ = nullptr;
    std::string selectionBeforeRanking_;
};

} // namespace sv
