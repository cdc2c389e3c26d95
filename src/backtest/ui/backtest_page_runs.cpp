// What Start does: one run with the page's settings on the selected share, on every share in
// scope or on a Yahoo file, written into the results pane.
#include "backtest_page.h"

#include "background_run.h"
#include "backtest/backtest_run.h"
#include "backtest/money_text.h"
#include "backtest/research/out_of_sample.h"
#include "chart/ui/chart_selection.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"

#include <QGuiApplication>
#include <QLocale>

#include <filesystem>
#include <memory>

namespace sv {

namespace {

// The decimal separator the user's locale writes prices with, as a Yahoo file holds them.
char localeDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? point.at(0).toLatin1() : '.';
}

std::filesystem::path pathOf(const QString& fileName) {
    return std::filesystem::path(fileName.toStdU16String());
}

} // namespace

void BacktestPage::runBacktest() {
    if (running_) {
        backgroundRun_->cancel();
        return;
    }
    const BacktestSettings settings = settingsFromControls();
    // Refused before anything happens, so that the pane keeps what it shows. A search tries
    // every pair of lengths: the page's own two play no part in it.
    const Result<void> check = settings.type == BacktestType::UseSettings
                                   ? checkBacktestSettings(settings)
                                   : checkSearchSettings(settings);
    if (!check) {
        prompts_.showError(this, fromCp1252(check.error()));
        return;
    }
    std::optional<YahooData> yahoo;
    if (settings.useYahoo) {
        yahoo = chooseYahooFile();
        if (!yahoo) return;
    }
    if (settings.clearResults) resultsPane_->clear();
    if (settings.type == BacktestType::UseSettings)
        backtestUsingSettings(settings, std::move(yahoo));
    else
        findProfits(settings, std::move(yahoo));
}

// yahooFileDialog, then the file read whole; nothing when the user cancels or the file cannot
// be read (which the user is told).
std::optional<YahooData> BacktestPage::chooseYahooFile() {
    QFileDialog* dialog = yahooFileDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    YahooRead read =
        loadYahooData(pathOf(dialog->selectedFiles().front()), localeDecimalSeparator());
    if (!read) {
        prompts_.showError(this, fromCp1252(read.error()));
        return std::nullopt;
    }
    return std::move(read).value();
}

void BacktestPage::backtestUsingSettings(const BacktestSettings& settings,
                                         std::optional<YahooData> yahoo) {
    // The results pane takes the map's place.
    hideMap();
    if (yahoo) {
        GraphSeries series = yahoo->yahooSeries;
        const BacktestRun run = backtestYahoo(std::move(*yahoo), settings);
        writeLines(run.lines);
        if (statisticsAction_->isChecked())
            showStatistics(yahooRunStatistics(std::move(series), run.result, settings));
    } else if (!document_.categoryAverageSelected()) {
        const ChartSubject subject = chartSubjectOf(document_.state());
        const BacktestRun run = backtestShare(subject, settings);
        writeLines(run.lines);
        if (const auto part = holdout())
            writeCheckLines(
                checkOutOfSampleReport(seriesSourceOf(subject), subject.dates, settings, *part));
        if (statisticsAction_->isChecked())
            showStatistics(shareRunStatistics(subject, run.result, settings));
    } else {
        backtestAllShares(settings);
    }
}

void BacktestPage::backtestAllShares(const BacktestSettings& settings) {
    const QPoint questionAt = window()->pos() + QPoint(16, 222);
    const bool details = prompts_.askYesNo(
        this, QStringLiteral("Do you want to see trading details for each share?"), questionAt);
    // The run reads its own copy of the prices, so that an update or a change of scope made
    // meanwhile cannot change them under it.
    auto store = std::make_shared<const PriceStore>(document_.store());
    auto result = std::make_shared<AllSharesRun>();
    const ScopeSettings scope = document_.state().scope;
    setRunning(true);
    connect(
        backgroundRun_, &BackgroundRun::finished, this,
        [this, result] {
            writeLines(result->lines);
            allSharesRunEnded();
        },
        Qt::SingleShotConnection);
    backgroundRun_->start([store, result, scope, settings, details](RunProgress& progress) {
        *result = sv::backtestAllShares(*store, scope, settings, details,
                                        [&progress](int index, int count, const std::string& name) {
                                            progress.report(index, count, name);
                                            return !progress.cancelled();
                                        });
    });
}

void BacktestPage::allSharesRunEnded() {
    setRunning(false);
    document_.selectCategoryAverage();
}

// While a run goes on Start is its Cancel, the settings cannot change and the window is told
// to keep the share selection.
void BacktestPage::setRunning(bool running) {
    running_ = running;
    getResultsButton_->setText(running ? tr("Cancel") : startCaption());
    for (QWidget* control : std::initializer_list<QWidget*>{
             testAverage1Spin_, testAverage2Spin_, testSimpleRadio_, testExponentialRadio_,
             buyParallelCheck_, sellParallelCheck_, spreadBetCheck_, marginSpin_, maxBetSpin_,
             shortLongBox_, backtestTypeBox_, clearResultsCheck_, useYahooCheck_, researchButton_})
        control->setEnabled(!running);
    runProgressBar_->setVisible(running);
    if (running) {
        runProgressBar_->setRange(0, 0);
        getResultsButton_->setEnabled(true);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        emit runStarted();
    } else {
        QGuiApplication::restoreOverrideCursor();
        enableStart();
        emit runFinished();
    }
}

// The out-of-sample check's table lines its columns up with tabs at the results pane's tab
// stops, as spaces line them up only in a fixed-pitch font.
void BacktestPage::writeCheckLines(std::vector<std::string> lines) {
    for (std::string& line : lines)
        if (const auto cells = outOfSampleTableCells(line))
            line = (*cells)[0] + '\t' + (*cells)[1] + '\t' + (*cells)[2];
    writeLines(lines);
}

// The report's money and per cent figures take the locale's decimal separator, as the
// rest of the window writes numbers.
void BacktestPage::writeLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const char separator = localeDecimalSeparator();
    std::string text = withDecimalSeparator(lines.front(), separator);
    for (std::size_t i = 1; i < lines.size(); ++i)
        text += '\n' + withDecimalSeparator(lines[i], separator);
    resultsPane_->appendPlainText(fromCp1252(text));
    showResultsEnd();
}

} // namespace sv
