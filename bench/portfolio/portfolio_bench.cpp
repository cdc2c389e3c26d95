// A portfolio of 587 holdings (the largest file start-up lists) against a market of 5,000
// shares: loading and valuing it from its file bytes, and revaluing it after a price change.
#include "market.h"
#include "portfolio/portfolio_file.h"
#include "portfolio/portfolio_valuation.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>

namespace {

using namespace sv;

constexpr int Holdings = 587;
const AverageSettings simpleDefaults{28, 87, true};

// The seeded market with its names replaced by distinct tickers of two to five random
// letters, as a real market's names vary. Name look-ups scan the store's names, and the
// seeded names all begin alike ("S1", "S2", ...), which makes every slot a candidate match.
PriceStore tickerMarket() {
    PriceStore store = bench::makeMarket(5000);
    std::mt19937 random(7);
    std::set<std::string> used;
    store.shareNames.clear();
    while (used.size() < static_cast<std::size_t>(store.shareCount())) {
        std::string name(2 + random() % 4, ' ');
        for (char& c : name)
            c = static_cast<char>('A' + random() % 26);
        if (used.insert(name).second) store.shareNames += nameSlot(name);
    }
    return store;
}

// Holdings spread over the whole store, so name look-ups reach its far end too.
std::vector<unsigned char> portfolioOf(const PriceStore& store) {
    PortfolioGrid grid;
    for (int i = 0; i < Holdings; ++i) {
        const int row = grid.appendHolding();
        grid.setField(row, PortfolioField::NameOfShare,
                      store.shareName(store.delistedCount + i * 8));
        grid.setField(row, PortfolioField::PricePaid, std::to_string(50 + i));
        grid.setField(row, PortfolioField::DateOfPurchase, "5/3/2004");
        grid.setField(row, PortfolioField::NoHeld, std::to_string(100 * (i + 1)));
    }
    return serialisePortfolio(grid).value();
}

struct Market {
    PriceStore store;
    std::vector<unsigned char> portfolio;
};

// Argument: 1 for the ticker names, 0 for the seeded "S<n>" names.
const Market& market(std::int64_t tickers) {
    static const Market seeded = [] {
        PriceStore store = bench::makeMarket(5000);
        std::vector<unsigned char> portfolio = portfolioOf(store);
        return Market{std::move(store), std::move(portfolio)};
    }();
    static const Market named = [] {
        PriceStore store = tickerMarket();
        std::vector<unsigned char> portfolio = portfolioOf(store);
        return Market{std::move(store), std::move(portfolio)};
    }();
    return tickers == 1 ? named : seeded;
}

// Arguments: simple (1) or exponential (0) averages; ticker (1) or seeded (0) names.
void BM_LoadAndValue(benchmark::State& state) {
    const AverageSettings averages{28, 87, state.range(0) == 1};
    const Market& m = market(state.range(1));
    for (auto _ : state) {
        PortfolioLoad load = parsePortfolio(m.portfolio, m.store);
        benchmark::DoNotOptimize(updatePortfolioGrid(load.grid, m.store, averages));
    }
    state.counters["holdings"] = parsePortfolio(m.portfolio, m.store).grid.holdingCount();
}
BENCHMARK(BM_LoadAndValue)
    ->ArgNames({"simple", "tickers"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The refresh after an update of the store (same arguments): one share's latest price moves, every
// row is valued again and the total rebuilt.
void BM_RevalueAfterPriceChange(benchmark::State& state) {
    const AverageSettings averages{28, 87, state.range(0) == 1};
    const Market& m = market(state.range(1));
    PriceStore store = m.store;
    PortfolioGrid grid = parsePortfolio(m.portfolio, store).grid;
    updatePortfolioGrid(grid, store, averages);
    const std::size_t moved = static_cast<std::size_t>(store.delistedCount);
    PackedPrice& latest = store.priceRows[moved][DayCount - 1];
    for (auto _ : state) {
        latest = static_cast<PackedPrice>(latest % 1000 + 1);
        benchmark::DoNotOptimize(updatePortfolioGrid(grid, store, averages));
    }
}
BENCHMARK(BM_RevalueAfterPriceChange)
    ->ArgNames({"simple", "tickers"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
