// The two optimising types of Start: the search over every pair of lengths, its map and the
// tip that reads the map.
#include "backtest_page.h"

#include "background_run.h"
#include "backtest/map/png_file.h"
#include "backtest/research/out_of_sample.h"
#include "backtest/search/profit_report.h"
#include "profit_map_view.h"
#include "ui/page_controls.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/user_prompts.h"

#include <QGuiApplication>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace sv {

namespace {

using Search = std::function<ProfitSearch(const SearchProgress&)>;
using Check = std::function<std::vector<std::string>(const BacktestSettings&, double holdout)>;

// What a search runs on, copied so that the worker thread needs nothing of the document;
// the stored prices can also be checked out of sample.
struct SearchSubject {
    // Runs on the worker thread. The callback it is given returns false to ask it to stop.
    Search search;
    ReportSubject report;
    // Empty for a Yahoo file, so test it before calling: an empty std::function throws.
    Check check;
};

// Captures the dates by copy, although they arrive by reference, so the check does not depend on
// the document's store. The source is made when the check runs, from prices that the captured
// function keeps alive.
Check storedCheck(std::function<SeriesSource()> source, const MarketDates& dates) {
    return [source = std::move(source), dates](const BacktestSettings& settings, double holdout) {
        return checkOutOfSampleReport(source(), dates, settings, holdout);
    };
}

// Reads the document, so it is called before the worker starts. A Yahoo file comes first, then the
// category average, then the selected share. The prices sit behind shared pointers because the
// functions are copied on their way to the worker, and each copy then shares one set of prices.
SearchSubject searchSubject(const ProgramDocument& document, const BacktestSettings& settings,
                            std::optional<YahooData> yahoo) {
    if (yahoo) {
        auto data = std::make_shared<const YahooData>(std::move(*yahoo));
        return {[data, settings](const SearchProgress& progress) {
                    return findYahooProfits(data->yahooSeries, settings, progress);
                },
                yahooReportSubject(static_cast<int>(data->yahooSeries.size()), data->fileName),
                Check{}};
    }
    const ProgramState& state = document.state();
    if (document.categoryAverageSelected()) {
        auto average = std::make_shared<const DailyAverage>(state.categoryAverage);
        return {[average, settings](const SearchProgress& progress) {
                    return findProfits(SeriesSource::categoryAverage(*average), settings, progress);
                },
                scopeReportSubject(state.scope),
                storedCheck([average] { return SeriesSource::categoryAverage(*average); },
                            state.store.marketDates)};
    }
    // A negative selection turns into a huge number here and fails the range test below, so it
    // gives an empty price row rather than a read outside the store.
    const auto row = static_cast<std::size_t>(state.selectedShare);
    auto prices = std::make_shared<const PriceRow>(
        row < state.store.priceRows.size() ? state.store.priceRows[row] : PriceRow{});
    return {
        [prices, settings](const SearchProgress& progress) {
            return findProfits(SeriesSource::share(*prices), settings, progress);
        },
        shareReportSubject(state.selectedShareName),
        storedCheck([prices] { return SeriesSource::share(*prices); }, state.store.marketDates)};
}

} // namespace

// Prepares the subject on the window's thread, searches on the worker and ends in the finished
// handler, which shows the results. The wait cursor set here is restored exactly once: below when
// the search outlasts searchPatience_, otherwise in the handler.
void BacktestPage::findProfits(const BacktestSettings& settings, std::optional<YahooData> yahoo) {
    const SearchSubject subject = searchSubject(document_, settings, std::move(yahoo));
    // The worker fills these two and the handler reads them once the run has finished. Shared
    // ownership keeps them alive after this method returns, which can be before the search ends.
    auto result = std::make_shared<ProfitSearch>();
    auto checked = std::make_shared<std::vector<std::string>>();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Connected before the start so that the end of a quick search is not missed, and for one
    // signal only, so that the next run does not show this result again.
    connect(
        backgroundRun_, &BackgroundRun::finished, this,
        [this, result, checked, settings, report = subject.report] {
            // True when the search outlasted the patience and setRunning(true) was called;
            // otherwise the wait cursor is still on.
            if (running_)
                setRunning(false);
            else
                QGuiApplication::restoreOverrideCursor();
            searchEnded(*result, settings, report);
            writeCheckLines(*checked);
        },
        Qt::SingleShotConnection);
    // The holdout is read here rather than on the worker. Without one the check is left empty, and
    // the DefaultHoldout passed below goes unused.
    const Check check = holdout() ? subject.check : Check{};
    backgroundRun_->start([result, checked, search = subject.search, check, settings,
                           holdout = holdout().value_or(DefaultHoldout)](RunProgress& progress) {
        *result = search([&progress](int done, int total) {
            progress.report(done, total, {});
            return !progress.cancelled();
        });
        // A cancelled search is not checked; the lines then stay empty.
        if (check && !result->cancelled) *checked = check(settings, holdout);
    });
    // The window takes no input while a search runs; one that takes longer than a moment
    // shows its progress and lets Cancel stop it rather than leaving the window frozen.
    if (!backgroundRun_->waitFor(searchPatience_)) {
        QGuiApplication::restoreOverrideCursor(); // the running cursor takes over
        setRunning(true);
    }
}

void BacktestPage::searchEnded(const ProfitSearch& search, const BacktestSettings& settings,
                               const ReportSubject& subject) {
    // After a cancelled search profitMap_ and mapPicture_ keep their former values, so the tip and
    // the saved picture still belong together.
    if (!search.cancelled) showMap(search);
    writeLines(profitSearchReport(search, settings, subject));
    // Without a best pair the lengths stay as the user left them.
    if (search.foundBest()) {
        setLength(testAverage1Spin_, search.bestFirst);
        setLength(testAverage2Spin_, search.bestSecond);
    }
    // The user may have moved to another page during a long search; the document's averages are
    // then not this page's to change.
    if (pageIsActive())
        changeSpinValues();
    else
        enableStart();
}

// Replaces the values and the picture together, because updateGauge looks up in profitMap_ the
// point pressed on the picture.
void BacktestPage::showMap(const ProfitSearch& search) {
    profitMap_ = search.profitMap;
    mapPicture_ = drawProfitMap(search);
    std::optional<QPoint> best;
    // The point holds a pair of lengths, not a pixel: its x is the first length, although on the
    // map the second length runs along x.
    if (search.foundBest()) best = QPoint(search.bestFirst, search.bestSecond);
    mapView_->setPicture(mapPicture_, best);
    showBelowResults(mapView_);
}

void BacktestPage::hideMap() {
    showBelowResults(nullptr);
}

// The point is in the picture's coordinates: x gives the second length and y the first. The tip
// names the second length first, so a value of 12 at lengths 5 and 20 reads "12% (20,5)".
void BacktestPage::updateGauge(QPoint at) {
    const int b = secondLengthAt(at.x());
    const int a = firstLengthAt(at.y());
    contourTipLabel_->setText(QStringLiteral("%1% (%2,%3)").arg(profitMap_.at(a, b)).arg(b).arg(a));
    // Centred on the pointer, above it, or below it near the top of the map.
    const int pictureLeft = mapView_->x() + mapView_->pictureLeft();
    const int left = at.x() + pictureLeft - contourTipLabel_->width() / 2;
    // With the map at y 220, a pointer at 31 puts the tip at 31 + 220 - 35 = 216; being 28 high,
    // it ends 7 pixels above the pointer. At 30 it goes below instead, to 260.
    const int top = at.y() <= 30 ? at.y() + mapView_->y() + 10 : at.y() + mapView_->y() - 35;
    contourTipLabel_->move(left, top);
    contourTipLabel_->show();
    // The tip and the map are siblings, so the tip has to be brought to the front.
    contourTipLabel_->raise();
    // Their change handlers order the lengths and move the graph's averages.
    if (spinValue(testAverage2Spin_) != b) setLength(testAverage2Spin_, b);
    // Setting a length only when it differs spares the change handlers while the pointer stays
    // within one pair.
    if (spinValue(testAverage1Spin_) != a) setLength(testAverage1Spin_, a);
}

// Saves the picture kept by the last showMap at its own size, whatever the page shows at the
// moment.
void BacktestPage::saveMap() {
    const QString path =
        prompts_.askSaveFile(this, tr("Save Map as PNG"), QStringLiteral("map.png"),
                             QStringLiteral("png (*.png)"), QStringLiteral("png"));
    if (path.isEmpty()) return;
    // Passing the path as UTF-16 keeps characters that a narrow string could lose in the system's
    // code page.
    const Result<void> written =
        writePngFile(std::filesystem::path(path.toStdU16String()), MapPicture::Size,
                     MapPicture::Size, mapPicture_.rgb());
    if (!written) prompts_.showError(this, QString::fromStdString(written.error()));
}

} // namespace sv
