// The optimisation of every share of a 5,000-share market of 750 days, the shares shared out
// over the cores, each searching all 19,701 pairs of lengths (target: 10 s with two cores).
#include "backtest/research/market_ranking.h"
#include "market.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sv;

const PriceStore& market() {
    static const PriceStore store = bench::makeMarket(5000);
    return store;
}

void BM_RankAllShares(benchmark::State& state) {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    RankingOptions options;
    options.threads = static_cast<int>(state.range(0));
    market();
    for (auto _ : state) {
        const MarketRanking ranking = rankAllShares(market(), {}, settings, options);
        benchmark::DoNotOptimize(ranking.shares.data());
    }
    state.counters["shares"] = static_cast<double>(market().shareCount() - market().delistedCount);
}
BENCHMARK(BM_RankAllShares)
    ->ArgName("threads")
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// One share's search on the calling thread alone, the unit the ranking shares out.
void BM_PairSearcher(benchmark::State& state) {
    BacktestSettings settings;
    settings.type = BacktestType::OptimiseOverallProfit;
    settings.averages.simpleAverages = state.range(0) == 0;
    const PriceRow& share = market().priceRows[std::size_t(market().delistedCount + 1)];
    PairSearcher searcher;
    for (auto _ : state) {
        const BestPair best = searcher.search(SeriesSource::share(share), settings);
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PairSearcher)->ArgName("exp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
