// The analysis pages rebuilding their lists, widgets included, over 5,000 shares: the part
// of one refresh that the pages own.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "market.h"
#include "ui/program_state.h"
#include "ui/window_services.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace sv;

class QuietWindow final : public WindowServices {
  public:
    bool hintDown(QWidget*) override { return false; }
    void updateRightControls(const QString&) override {}
    void refreshLists() override {}
    void markPricesChanged() override {}
    void changeSpinValues(bool) override {}
    void populatePriceGrid() override {}
    void refreshGraph() override {}
    void removeFromPortfolio(const QString&) override {}
};

// Arguments: simple (1) or exponential (0), crossing filter ticked (1) or not (0).
void BM_PagesRefresh(benchmark::State& state) {
    ProgramState program;
    program.store = bench::makeMarket(5000);
    program.averages = {28, 87, state.range(0) == 1};
    QuietWindow window;
    AveragesPage averages(program, window);
    MoversPage movers(program, window);
    DelistedPage delisted(program, window);
    HighsLowsPage highLows(program, window);
    averages.chkRecentCrossing->setChecked(state.range(1) == 1);
    movers.pickerFrom->setDate({2024, 6, 13});
    movers.pickerTo->setDate({2024, 6, 14});
    for (auto _ : state) {
        delisted.updateRecentIssues();
        averages.populateUpDownLists();
        movers.updateMoversLists();
        highLows.updateHighLowLists();
        delisted.fillDelistedList();
    }
    state.counters["items"] = averages.lstMovingUp->count() + averages.lstMovingDown->count() +
                              movers.lstRisers->count() + movers.lstFallers->count() +
                              highLows.lstNearHigh->count() + highLows.lstNearLow->count() +
                              delisted.lstDelisted->count() + delisted.lstRecentIssues->count();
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
