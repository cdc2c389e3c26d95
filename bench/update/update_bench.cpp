#include "store/packed.h"
#include "update/day_merge.h"
#include "update/price_answer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace sv {
namespace {

constexpr int ShareCount = 5000;
constexpr int DelistedCount = 300;

std::string numberedName(const char* prefix, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%05d", prefix, number);
    return name;
}

// Plausible ascending dates: days 1..28 of every month, so a year has 336 market days.
PackedDate marketDate(int index) {
    return packDate(1 + index % 28, 1 + index / 28 % 12, 4 + index / 336);
}

// 5,000 shares over the whole window; delisted rows stop being priced part-way through.
PriceStore benchStore() {
    std::mt19937 gen(42);
    PriceStore store;
    for (int row = 0; row < ShareCount; ++row) {
        store.appendShare(row < DelistedCount ? numberedName("OLD", row) : numberedName("SH", row));
        const int lastDay = row < DelistedCount ? static_cast<int>(gen() % DayCount) : DayCount - 1;
        for (int d = 0; d <= lastDay; ++d)
            store.priceRows.back()[static_cast<std::size_t>(d)] =
                static_cast<PackedPrice>(1 + gen() % 2000);
    }
    store.delistedCount = DelistedCount;
    for (int d = 0; d < DayCount; ++d)
        store.marketDates[static_cast<std::size_t>(d)] = marketDate(d);
    return store;
}

// 252 days, each with three corrections, two leavers and two new shares (every other day
// one of them a delisted name coming back), consistent with the store's live count.
PriceAnswer benchAnswer(const PriceStore& store) {
    std::mt19937 gen(7);
    int live = store.liveCount();
    PriceAnswer answer;
    answer.newDayCount = MaxAnswerDays;
    for (int k = 0; k < MaxAnswerDays; ++k) {
        DayContent day;
        for (int c = 0; c < 3; ++c)
            day.corrections.emplace_back(static_cast<std::uint16_t>(gen() % live), 100);
        for (int t = 0; t < 2; ++t)
            day.leavers.push_back(static_cast<std::uint16_t>(t + gen() % (live - t)));
        day.newNames = {numberedName("NEW", 2 * k),
                        k % 2 == 0 ? numberedName("OLD", k / 2) : numberedName("NEW", 2 * k + 1)};
        // Two leave and two join, so the live count stays the same.
        for (int p = 0; p < live; ++p)
            day.prices.push_back(static_cast<PackedPrice>(1 + gen() % 2000));
        answer.days.push_back({marketDate(DayCount + k), compressDayBlock(encodeDayContent(day))});
    }
    return answer;
}

void BM_ApplyAnswer252(benchmark::State& state) {
    const PriceStore store = benchStore();
    const PriceAnswer answer = benchAnswer(store);
    PriceStore updated;
    Result<MergedAnswer> merged = Failure{};
    for (auto _ : state) {
        updated = store; // the update merges into its own copy, as the download thread does
        merged = applyPriceAnswer(updated, answer);
        benchmark::DoNotOptimize(merged);
    }
    if (!merged || merged->outcome != MergeOutcome::Merged) {
        state.SkipWithError(merged.error().c_str());
        return;
    }
    state.counters["shares"] = updated.shareCount();
    state.counters["delisted"] = updated.delistedCount;
}
BENCHMARK(BM_ApplyAnswer252)->Unit(benchmark::kMillisecond);

void BM_DecodeAnswer252(benchmark::State& state) {
    const PriceStore store = benchStore();
    const std::string body = encodePriceAnswer(benchAnswer(store).days);
    for (auto _ : state) {
        Result<PriceAnswer> decoded = decodePriceAnswer(body);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DecodeAnswer252)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sv
