// Load, save and scope over a market of 5,300 shares: a prices file of 8 MB.
#include "store/prices_file.h"
#include "store/scope.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int MarketShares = 5300;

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
    for (int d = 0; d < sv::DayCount; ++d)
        store.marketDates[d] = static_cast<sv::PackedDate>(10000 + d);
    return store;
}

std::filesystem::path benchFolder() {
    auto folder = std::filesystem::temp_directory_path() / "stockvane-bench-store";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_SavePricesFile(benchmark::State& state) {
    const auto store = makeMarket(MarketShares);
    const auto folder = benchFolder();
    for (auto _ : state)
        if (!sv::savePricesFile(folder, store))
            state.SkipWithError("the prices file was not saved");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SavePricesFile)->Unit(benchmark::kMillisecond);

// Loads into memory the process has not touched before, as a fresh process does. By
// default the C library keeps a freed block of this size mapped and hands it back to the
// next load with its pages already in place, which hides the cost of first touching each
// page: most of a real start's load time. A fixed mapping threshold makes every block of
// a megabyte or more a new mapping, returned to the system when it is freed.
void BM_GetPricesFile(benchmark::State& state) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const auto folder = benchFolder();
    if (!sv::savePricesFile(folder, makeMarket(MarketShares)))
        state.SkipWithError("the prices file was not saved");
    for (auto _ : state)
        benchmark::DoNotOptimize(sv::getPricesFile(folder, true));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetPricesFile)->Unit(benchmark::kMillisecond);

// Runs the command-line tool once and waits for it, its output thrown away.
bool runCli(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = SV_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> words = args;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The whole tool as a script meets it: a fresh process that loads the 8 MB file and lists
// the delisted shares, the list that costs least, so that the load is most of the time.
// Argument 0 runs "--help" instead, the cost of starting and ending the process alone.
void BM_CliProcess(benchmark::State& state) {
    const auto folder = benchFolder();
    if (!sv::savePricesFile(folder, makeMarket(MarketShares)))
        state.SkipWithError("the prices file was not saved");
    const std::vector<std::string> args =
        state.range(0)
            ? std::vector<std::string>{"--file", (folder / "stockvane.dat").string(), "delisted"}
            : std::vector<std::string>{"--help"};
    for (auto _ : state)
        if (!runCli(args)) state.SkipWithError("stockvane-cli failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CliProcess)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_CategoryAverage(benchmark::State& state) {
    const auto store = makeMarket(MarketShares);
    const sv::ScopeSettings settings{static_cast<sv::ShareScope>(state.range(0)), 50};
    for (auto _ : state)
        benchmark::DoNotOptimize(sv::categoryAverage(store, settings));
}
BENCHMARK(BM_CategoryAverage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
