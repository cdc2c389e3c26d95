// Load, save and scope over a market of 5,000 shares.
#include "store/prices_file.h"
#include "store/scope.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

sv::PriceStore makeMarket(int shares) {
    std::mt19937 random(42);
    sv::PriceStore store;
    for (int i = 0; i < shares; ++i) {
        store.appendShare("S" + std::to_string(i));
        int price = 5 + static_cast<int>(random() % 1500);
        for (auto& cell : store.priceRows.back()) {
            price = std::max(1, price + static_cast<int>(random() % 7) - 3);
            cell = static_cast<sv::PackedPrice>(price);
        }
    }
    store.delistedCount = shares / 50;
    for (int d = 0; d < sv::DayCount; ++d) store.marketDates[d] = static_cast<sv::PackedDate>(10000 + d);
    return store;
}

std::filesystem::path benchFolder() {
    auto folder = std::filesystem::temp_directory_path() / "stockvane-bench-store";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_SavePricesFile(benchmark::State& state) {
    const auto store = makeMarket(5000);
    const auto folder = benchFolder();
    for (auto _ : state) sv::savePricesFile(folder, store);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SavePricesFile)->Unit(benchmark::kMillisecond);

void BM_GetPricesFile(benchmark::State& state) {
    const auto folder = benchFolder();
    sv::savePricesFile(folder, makeMarket(5000));
    sv::PriceStore store;
    for (auto _ : state) benchmark::DoNotOptimize(sv::getPricesFile(folder, true, store));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetPricesFile)->Unit(benchmark::kMillisecond);

void BM_CategoryAverage(benchmark::State& state) {
    const auto store = makeMarket(5000);
    const sv::ScopeSettings settings{static_cast<sv::ShareScope>(state.range(0)), 50};
    for (auto _ : state) benchmark::DoNotOptimize(sv::categoryAverage(store, settings));
}
BENCHMARK(BM_CategoryAverage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
