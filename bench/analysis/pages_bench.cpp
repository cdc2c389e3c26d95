// The analysis pages rebuilding their lists, widgets included, over 5,000 shares: the part
// of one refresh of the document that the pages own.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "market.h"
#include "ui/program_document.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

using namespace sv;

// Arguments: simple (1) or exponential (0), crossing filter ticked (1) or not (0).
void BM_PagesRefresh(benchmark::State& state) {
    ProgramDocument document(QDir::tempPath().toStdString());
    AveragesPage averages(document);
    MoversPage movers(document);
    DelistedPage delisted(document);
    HighsLowsPage highLows(document);
    document.replaceStore(bench::makeMarket(5000));
    document.setAverages({28, 87, state.range(0) == 1});
    averages.recentCrossingCheck()->setChecked(state.range(1) == 1);
    movers.fromPicker()->setDate({2024, 6, 13});
    movers.toPicker()->setDate({2024, 6, 14});
    // One refresh of the pages, as after a change of the store or the scope.
    for (auto _ : state)
        document.refresh();
    state.counters["items"] = averages.movingUpList()->count() +
                              averages.movingDownList()->count() + movers.risersList()->count() +
                              movers.fallersList()->count() + highLows.nearHighList()->count() +
                              highLows.nearLowList()->count() + delisted.delistedList()->count() +
                              delisted.recentIssuesList()->count();
}
BENCHMARK(BM_PagesRefresh)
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
