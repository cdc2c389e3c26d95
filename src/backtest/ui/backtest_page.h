#pragma once

#include "backtest/all_shares_run.h"
#include "backtest/backtest_settings.h"
#include "backtest/yahoo_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sv {

class BackgroundRun;
class ProgramDocument;
class UserPrompts;

// The Backtest page: the settings of a crossover backtest, Start, and the results pane. A run
// trades the rule over the selected share's graph series, over every share in scope (when the
// category average is selected) or over a Yahoo price file, and writes its report into Memo1.
// While the page is the active one its lengths and kind are the document's averages, so the
// graph shows the averages under test.
class BacktestPage final : public QWidget {
    Q_OBJECT
public:
    BacktestPage(ProgramDocument& document, UserPrompts& prompts, QWidget* parent = nullptr);
    ~BacktestPage() override;

    // Makes this page's lengths (in ascending order) and kind the document's averages.
    void changeSpinValues();
    // Follows the page's own height B: Memo1 takes what the controls above it leave, less the
    // map's place while the map is shown.
    void resizeForPageHeight(int pageHeight);
    // True from Start until the run's report is written.
    bool isRunning() const;
    // Where the page reads the graph's months (spnMonths, 1..36) for runs on the stored
    // prices; 36 until it is given.
    void setMonthsSource(std::function<int()> months) { months_ = std::move(months); }

    // The lengths of the spin edits in ascending order with the kind last chosen here. A
    // hint-mode click on an option button moves the option but chooses nothing, so the kind
    // is kept apart from the buttons.
    AverageSettings averagesFromControls() const;
    // Every setting of a run as the controls and the graph's months stand.
    BacktestSettings settingsFromControls() const;

    // The controls, by the names the window's design gives them.
    QLabel* lblTestAv1() const { return lblTestAv1_; }
    QSpinBox* spnTestAv1() const { return spnTestAv1_; }
    QLabel* lblTestAv2() const { return lblTestAv2_; }
    QSpinBox* spnTestAv2() const { return spnTestAv2_; }
    QLabel* lblTestType() const { return lblTestType_; }
    QRadioButton* optTestSimple() const { return optTestSimple_; }
    QRadioButton* optTestExp() const { return optTestExp_; }
    QCheckBox* chkBuyParallel() const { return chkBuyParallel_; }
    QCheckBox* chkSellParallel() const { return chkSellParallel_; }
    QCheckBox* chkSpreadBet() const { return chkSpreadBet_; }
    QSpinBox* spnMargin() const { return spnMargin_; }
    QLabel* lblLimit() const { return lblLimit_; }
    QSpinBox* spnMaxBet() const { return spnMaxBet_; }
    QLabel* lblTrade() const { return lblTrade_; }
    QComboBox* lstShortLong() const { return lstShortLong_; }
    QComboBox* lstBacktestType() const { return lstBacktestType_; }
    QPushButton* btnGetResults() const { return btnGetResults_; }
    QCheckBox* chkClearResults() const { return chkClearResults_; }
    QCheckBox* chkUseYahoo() const { return chkUseYahoo_; }
    QLabel* lblResults() const { return lblResults_; }
    QPlainTextEdit* Memo1() const { return Memo1_; }
    QProgressBar* prgRun() const { return prgRun_; }
    QFileDialog* OpenDialog1() const { return OpenDialog1_; }

signals:
    // The share an all-shares run is at, at most every 100 ms: the window selects its item
    // in the share list without acting on the selection.
    void runningShare(const QString& nameSlot);
    // A run that lets the window take input has started and has ended: meanwhile the window
    // keeps the share selection as it is.
    void runStarted();
    void runFinished();

public slots:
    void btnGetResultsClick();
    void spnTestAv1Change();
    void spnTestAv2Change();
    void optTestSimpleClick();
    void optTestExpClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createRunControls();
    void connectHandlers();
    void lengthChanged(QSpinBox* spin);
    void enableStart();
    bool pageIsActive() const;

    // The runs of Start.
    std::optional<YahooData> chooseYahooFile();
    void backtestUsingSettings(const BacktestSettings& settings, std::optional<YahooData> yahoo);
    void backtestAllShares(const BacktestSettings& settings);
    void allSharesRunEnded();
    void setRunning(bool running);
    void writeLines(const std::vector<std::string>& lines);

    ProgramDocument& document_;
    UserPrompts& prompts_;
    std::function<int()> months_;
    bool simpleAverages_ = true;
    bool running_ = false;
    BackgroundRun* backgroundRun_;
    std::optional<AllSharesRun> allSharesRun_; // written by the worker, read once it ended

    QLabel* lblTestAv1_ = nullptr;
    QSpinBox* spnTestAv1_ = nullptr;
    QLabel* lblTestAv2_ = nullptr;
    QSpinBox* spnTestAv2_ = nullptr;
    QLabel* lblTestType_ = nullptr;
    QRadioButton* optTestSimple_ = nullptr;
    QRadioButton* optTestExp_ = nullptr;
    QCheckBox* chkBuyParallel_ = nullptr;
    QCheckBox* chkSellParallel_ = nullptr;
    QCheckBox* chkSpreadBet_ = nullptr;
    QSpinBox* spnMargin_ = nullptr;
    QLabel* lblLimit_ = nullptr;
    QSpinBox* spnMaxBet_ = nullptr;
    QLabel* lblTrade_ = nullptr;
    QComboBox* lstShortLong_ = nullptr;
    QComboBox* lstBacktestType_ = nullptr;
    QPushButton* btnGetResults_ = nullptr;
    QCheckBox* chkClearResults_ = nullptr;
    QCheckBox* chkUseYahoo_ = nullptr;
    QLabel* lblResults_ = nullptr;
    QPlainTextEdit* Memo1_ = nullptr;
    QProgressBar* prgRun_ = nullptr;
    QFileDialog* OpenDialog1_ = nullptr;
};

} // namespace sv
