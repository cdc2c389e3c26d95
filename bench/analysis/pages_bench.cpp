// The analysis pages rebuilding their lists over 5,000 shares, laid out as the window lays
// them out: in the page tabs at the design size, on screen, with the page that lists the most
// shares the one on show. Each run lasts until the lists are laid out and painted, which is
// what the user waits for after a refresh of the document.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "market.h"
#include "ui/page_control.h"
#include "ui/program_document.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

using namespace sv;

// Lets the lists lay out their items and the window paint, as the event loop does next.
void settle() {
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

int rowCount(const QAbstractItemView* list) {
    return list->model()->rowCount();
}

// The four pages among the window's six tabs, at the window's design size.
class Pages {
  public:
    // simple (true) or exponential averages; the averages' crossing filter ticked or not.
    Pages(bool simple, bool crossing) {
        const QString captions[] = {"Averages",   "Risers && Fallers", "New && Delisted",
                                    "Portfolios", "Highs && Lows",     "Backtest"};
        QWidget* pages[] = {averages, movers, delisted, new QWidget, highsLows, new QWidget};
        for (int i = 0; i < 6; ++i)
            tabs.addPage(pages[i], captions[i]);
        tabs.resize(249, 441);
        const int pageHeight = std::min(441, tabs.pageHeight() + 44);
        averages->resizeForPageHeight(pageHeight);
        movers->resizeForPageHeight(pageHeight);
        delisted->resizeForPageHeight(pageHeight);
        highsLows->resizeForPageHeight(pageHeight);
        tabs.show();
        document.replaceStore(bench::makeMarket(5000));
        document.setAverages({28, 87, simple});
        averages->recentCrossingCheck()->setChecked(crossing);
        movers->fromPicker()->setDate({2024, 6, 13});
        movers->toPicker()->setDate({2024, 6, 14});
        document.refresh();
        settle();
        showSlowest();
    }

    // Shows each page in turn and stays on the one whose lists hold the most shares.
    void showSlowest() {
        int most = -1;
        for (int i = 0; i < tabs.count(); ++i) {
            tabs.setCurrentIndex(i);
            settle();
            if (itemsOnPage(i) > most) {
                most = itemsOnPage(i);
                slowest = i;
            }
        }
        tabs.setCurrentIndex(slowest);
        settle();
    }

    int itemsOnPage(int index) const {
        const QList<QAbstractItemView*> lists =
            tabs.page(index)->findChildren<QAbstractItemView*>();
        int items = 0;
        for (const QAbstractItemView* list : lists)
            items += rowCount(list);
        return items;
    }

    ProgramDocument document{QDir::tempPath().toStdString()};
    PageControl tabs;
    AveragesPage* averages = new AveragesPage(document);
    MoversPage* movers = new MoversPage(document);
    DelistedPage* delisted = new DelistedPage(document);
    HighsLowsPage* highsLows = new HighsLowsPage(document);
    int slowest = 0;
};

// Arguments: simple (1) or exponential (0), crossing filter ticked (1) or not (0).
void BM_PagesRefresh(benchmark::State& state) {
    Pages pages(state.range(0) == 1, state.range(1) == 1);
    // One refresh of the pages, as after a change of the store or the scope.
    for (auto _ : state) {
        pages.document.refresh();
        settle();
    }
    state.counters["items"] = pages.itemsOnPage(pages.slowest);
    state.counters["page"] = pages.slowest;
}
BENCHMARK(BM_PagesRefresh)
    ->ArgNames({"simple", "crossing"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// A click on the tab of the page with the most shares after a refresh made while another
// page was on show.
void BM_PagesShowHidden(benchmark::State& state) {
    Pages pages(state.range(0) == 1, state.range(1) == 1);
    const int other = pages.slowest == 0 ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        pages.tabs.setCurrentIndex(other);
        settle();
        pages.document.refresh();
        settle();
        state.ResumeTiming();
        pages.tabs.setCurrentIndex(pages.slowest);
        settle();
    }
    state.counters["items"] = pages.itemsOnPage(pages.slowest);
}
BENCHMARK(BM_PagesShowHidden)
    ->ArgNames({"simple", "crossing"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
