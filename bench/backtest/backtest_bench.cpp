// The backtester's hot paths: one simulation over a share's 750 days (the optimisation map
// runs it 19,701 times per search) and the run over every share of a 5,000-share market, with
// and without each share's report (target: under 50 ms without; 57 ms while each share had a
// fresh graph with its value range and long double sums, about 28 ms CPU since the series is
// filled in place and a share's simple sums are taken in float, exactly as before).
#include "backtest/all_shares_run.h"
#include "backtest/search/profit_search.h"
#include "backtest/simulator.h"
#include "market.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sv;

const PriceStore& market() {
    static const PriceStore store = bench::makeMarket(5000);
    return store;
}

// The defaults of the Backtest page trade often: the price against its 5-day average.
const BacktestSettings defaults;

GraphModel shareGraph(const BacktestSettings& settings) {
    return calculateGraph(shareSubject(market(), market().delistedCount + 1), settings.averages,
                          settings.months);
}

void BM_SimulateProfit(benchmark::State& state) {
    BacktestSettings settings = defaults;
    settings.spreadBet = state.range(0) != 0;
    const GraphModel model = shareGraph(settings);
    const int start = storedStartDay(model);
    for (auto _ : state) {
        const SimulationOutcome outcome = simulateProfit(model.graphSeries, start, settings);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_SimulateProfit)->ArgName("spread")->Arg(0)->Arg(1);

void BM_GetResults(benchmark::State& state) {
    const GraphModel model = shareGraph(defaults);
    const int start = storedStartDay(model);
    for (auto _ : state) {
        const BacktestResult result = getResults(model.graphSeries, model.dates, start, defaults);
        benchmark::DoNotOptimize(result.summary);
    }
}
BENCHMARK(BM_GetResults);

void BM_AllShares(benchmark::State& state) {
    const bool details = state.range(0) != 0;
    market();
    for (auto _ : state) {
        const AllSharesRun run = backtestAllShares(market(), {}, defaults, details);
        benchmark::DoNotOptimize(run.counters);
    }
}
BENCHMARK(BM_AllShares)->ArgName("details")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The optimisation map of one share of 750 days: the search over all 19,701 pairs of lengths,
// its distinct averages computed once each (target: 5 ms with simple averages and the
// overall profit, at most twice that with exponential averages or spread bets).
void BM_FindProfits(benchmark::State& state) {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    settings.averages.simpleAverages = state.range(0) == 0;
    settings.spreadBet = state.range(1) != 0;
    const PriceRow& share = market().priceRows[std::size_t(market().delistedCount + 1)];
    for (auto _ : state) {
        const ProfitSearch search = findProfits(SeriesSource::share(share), settings);
        benchmark::DoNotOptimize(search.best);
    }
}
BENCHMARK(BM_FindProfits)
    ->ArgNames({"exp", "spread"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
