// The analysis scans over a market of 5,000 shares, one by one and as one whole refresh.
#include "analysis/crossovers.h"
#include "analysis/highs_lows.h"
#include "analysis/movers.h"
#include "analysis/name_order.h"
#include "analysis/new_delisted.h"
#include "market.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sv;

// Built on the first call and then shared as const. The generator's seed is fixed, so the scans
// see the same prices on each run and timings can be compared.
const PriceStore& market() {
    static const PriceStore store = bench::makeMarket(5000);
    return store;
}

const ScopeSettings allShares{ShareScope::AllShares, 50};

// Arguments: simple (1) or exponential (0), crossing depth (0 = filter off), direction
// filters (1 = both ticked).
void BM_CrossoverScan(benchmark::State& state) {
    const AverageSettings averages{28, 87, state.range(0) == 1};
    CrossoverFilters filters;
    filters.recentCrossing = state.range(1) > 0;
    filters.crossingDays = static_cast<int>(state.range(1));
    filters.rising = filters.falling = state.range(2) == 1;
    std::size_t listed = 0;
    for (auto _ : state) {
        const CrossoverRows rows = populateUpDownRows(market(), allShares, averages, filters);
        // The market and settings stay the same between iterations, so the last count holds for
        // all of them. Reported as a counter, it shows how many shares passed the filters behind a
        // given time.
        listed = rows.above.size() + rows.below.size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
}
// The product makes 2 x 3 x 2 = 12 runs; 1/99/0, for example, is simple averages, crossing depth
// 99 and no direction filter.
BENCHMARK(BM_CrossoverScan)
    ->ArgNames({"simple", "crossing", "directions"})
    ->ArgsProduct({{1, 0}, {0, 1, 99}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_CrossoverScanLongestWindows(benchmark::State& state) {
    const AverageSettings averages{400, 499, state.range(0) == 1};
    const CrossoverFilters filters{true, 99, true, true};
    for (auto _ : state)
        benchmark::DoNotOptimize(populateUpDownRows(market(), allShares, averages, filters));
}
BENCHMARK(BM_CrossoverScanLongestWindows)
    ->ArgName("simple")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void BM_MoversScan(benchmark::State& state) {
    // Counts back from the newest stored day, index DayCount - 1: an argument of 1 compares
    // DayCount - 2 with it, and 250 starts at DayCount - 251. The argument must stay below
    // DayCount, or the first index turns negative.
    const MoverDays days{DayCount - 1 - static_cast<int>(state.range(0)), DayCount - 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(moversScan(market(), allShares, days));
}
BENCHMARK(BM_MoversScan)->ArgName("days")->Arg(1)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_HighLowScan(benchmark::State& state) {
    const HighLowSettings settings{5, static_cast<int>(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(highLowScan(market(), allShares, settings));
}
BENCHMARK(BM_HighLowScan)->ArgName("months")->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond);

void BM_RecentIssues(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(recentIssueRows(market(), allShares, 10));
}
BENCHMARK(BM_RecentIssues)->Unit(benchmark::kMillisecond);

// Every list of one refresh with its items in list order, as the pages receive them.
void BM_RefreshAllLists(benchmark::State& state) {
    const PriceStore& store = market();
    const AverageSettings averages{28, 87, state.range(0) == 1};
    const CrossoverFilters filters;
    // These are the last two market days makeMarket stores, a Thursday and a Friday. The result is
    // dereferenced in the loop without a test, so both dates must move along if the market's end
    // date changes.
    const auto days =
        moverDays(store.marketDates, marketDateKey({2024, 6, 13}), marketDateKey({2024, 6, 14}));
    std::size_t items = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the items of one refresh and not a running
        // total.
        items = 0;
        const CrossoverRows crossovers = populateUpDownRows(store, allShares, averages, filters);
        items += sortedNames(store, crossovers.above).size();
        items += sortedNames(store, crossovers.below).size();
        const MoversLists movers = moversScan(store, allShares, *days);
        // The movers skip sortedNames; their cost per item is building the text. Testing that text
        // for emptiness makes the count depend on it.
        for (const auto* group : {&movers.risers, &movers.fallers})
            for (const Mover& mover : *group)
                items += moverItemText(store, mover).empty() ? 0 : 1;
        const HighLowRows highLows = highLowScan(store, allShares, {0, 12});
        items +=
            sortedNames(store, highLows.highs).size() + sortedNames(store, highLows.lows).size();
        items += sortedNames(store, recentIssueRows(store, allShares, 1)).size();
        items += sortedNames(store, delistedRows(store)).size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_RefreshAllLists)->ArgName("simple")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
