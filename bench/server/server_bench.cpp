/*
 * Times how the server gets the answer for a date, built afresh from the stored days or fetched
 * through the cache. Both benchmarks share one database, opened on first use from a demo market
 * that is generated once and kept on disk. Their argument says how many days before the newest one
 * the requested date lies.
 */
#include "http/answer_builder.h"
#include "http/answer_cache.h"
#include "market/demo_market.h"
#include "market/market_builder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace sv::server {
namespace {

constexpr int ShareCount = 5000;

// Making the market takes a while, so it is kept in the temporary folder between runs.
std::filesystem::path benchMarket() {
    const auto path = std::filesystem::temp_directory_path() / "stockvane-bench-market-5000.db";
    if (std::filesystem::exists(path)) return path;
    DemoOptions options;
    options.shares = ShareCount;
    options.endDate = CalendarDate{2026, 3, 13};
    // Built under a temporary name and renamed when complete, because an existing file at the
    // final path is taken as finished.
    const auto building = std::filesystem::path(path.string() + ".new");
    std::filesystem::remove(building);
    {
        const std::vector<DayInput> days = generateDemoMarket(options).value();
        MarketDb db = MarketDb::open(building, true).value();
        MarketBuilder builder = MarketBuilder::start(db).value();
        Transaction transaction(db.database());
        for (const DayInput& day : days)
            if (Result<void> added = builder.addDay(day); !added)
                throw std::runtime_error(added.error());
        builder.saveState();
        transaction.commit();
        // Moves the write-ahead log's content into the main file after the commit, since the
        // rename below carries only that file. The block closes the database first.
        db.database().execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::filesystem::rename(building, path);
    return path;
}

MarketDb& market() {
    static MarketDb db = MarketDb::open(benchMarket(), false).value();
    return db;
}

// An answer of state.range(0) days, made from the stored day blocks.
void BM_BuildAnswer(benchmark::State& state) {
    MarketDb& db = market();
    const std::vector<MarketDay> days = db.days();
    // An argument of 1 picks the last day but one, leaving one newer day; 252 needs at least 253
    // stored days.
    const PackedDate date = days[days.size() - 1 - static_cast<std::size_t>(state.range(0))].date;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ServerAnswer answer = buildAnswer(db, days, date).value();
        bytes = answer.body.size();
        benchmark::DoNotOptimize(answer.body.data());
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_BuildAnswer)->Arg(1)->Arg(252)->Unit(benchmark::kMicrosecond);

// A cached answer: the look-up and the check that no day was added since.
void BM_CachedAnswer(benchmark::State& state) {
    MarketDb& db = market();
    AnswerCache cache(db);
    const std::vector<MarketDay> days = db.days();
    const PackedDate date = days[days.size() - 1 - static_cast<std::size_t>(state.range(0))].date;
    // Fills the cache before timing, so the loop does not measure the first build.
    static_cast<void>(cache.answer(date));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.answer(date));
}
BENCHMARK(BM_CachedAnswer)->Arg(1)->Arg(252)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sv::server
