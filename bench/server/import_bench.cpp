// Import speed: 2,500 Yahoo files of 800 market days each (about 2 M closes) into a new
// market, and the evening's rerun with the same files a day longer.
#include "cli_commands.h"
#include "market/market_calendar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sv::server {
namespace {

namespace fs = std::filesystem;

// The kept folders are named by their number of days alone, so a new value here takes effect only
// once those folders are deleted.
constexpr int FileCount = 2500;
constexpr int Days = 800;

// The weekdays from Monday 4 January 2021 on.
std::vector<std::string> weekdays(int count) {
    std::vector<std::string> days;
    // The loop walks calendar days, but the list grows only on Monday to Friday, so its size and
    // not the day count ends the loop. Six days, for example, give 4 to 8 January and then Monday
    // the 11th.
    for (long day = daysFromCivil({2021, 1, 4}); static_cast<int>(days.size()) < count; ++day)
        if (weekday(civilFromDays(day)) < 5) days.push_back(isoText(civilFromDays(day)));
    return days;
}

// Writes FileCount files of `days` days, kept in the temporary folder between runs.
fs::path yahooFolder(int days) {
    const fs::path folder =
        fs::temp_directory_path() / ("stockvane-bench-import-" + std::to_string(days));
    // The marker is written after the last price file, so a folder left half filled by an
    // interrupted run lacks it and is written again.
    if (fs::exists(folder / "done")) return folder;
    fs::create_directories(folder);
    const std::vector<std::string> dates = weekdays(days);
    for (int f = 0; f < FileCount; ++f) {
        std::ostringstream text;
        text << "Date,Open,High,Low,Close,Adj Close,Volume\n";
        double price = 20.0 + (f * 37) % 2000;
        for (int d = 0; d < days; ++d) {
            // Each step changes the price by at most 1%, so it stays positive. It depends only on
            // the file and day numbers, so the 801-day files repeat the closes of the 800-day ones
            // and add a single day, which the rerun benchmark relies on.
            price *= 1.0 + 0.01 * std::sin(f * 7.0 + d * 0.3);
            text << dates[static_cast<std::size_t>(d)] << ",1,1,1," << price << ",1,1000\n";
        }
        char name[16];
        std::snprintf(name, sizeof name, "S%04d.L.csv", f);
        std::ofstream(folder / name) << text.str();
    }
    std::ofstream(folder / "done") << "";
    return folder;
}

void runImport(const fs::path& database, const fs::path& folder) {
    std::ostringstream out, err;
    if (runCommand({"import", "--db", database.string(), folder.string()}, out, err) != 0)
        throw std::runtime_error(err.str());
}

void removeDatabase(const fs::path& database) {
    // SQLite may keep a write-ahead log and a shared-memory file beside the database; a leftover
    // log must not meet a new database. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(database.string() + suffix);
}

void BM_ImportNewMarket(benchmark::State& state) {
    const fs::path folder = yahooFolder(Days);
    const fs::path database = fs::temp_directory_path() / "stockvane-bench-import-new.db";
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(database);
        state.ResumeTiming();
        runImport(database, folder);
    }
    removeDatabase(database);
    state.counters["closes"] = FileCount * Days;
}
BENCHMARK(BM_ImportNewMarket)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_RerunAddsOneDay(benchmark::State& state) {
    const fs::path folder = yahooFolder(Days);
    const fs::path longer = yahooFolder(Days + 1);
    const fs::path database = fs::temp_directory_path() / "stockvane-bench-import-rerun.db";
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(database);
        // The first import only prepares the database, so it runs with the clock stopped; the
        // timed part is the second import over the existing days.
        runImport(database, folder);
        state.ResumeTiming();
        runImport(database, longer);
    }
    removeDatabase(database);
}
BENCHMARK(BM_RerunAddsOneDay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace sv::server
