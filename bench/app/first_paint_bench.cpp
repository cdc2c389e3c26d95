// The window's first paint on a 5,000-share market, from the launch of the real program:
// each run starts build/bin/stockvane as a new process in a scratch home and times it until
// the program reports its first paint (STOCKVANE_REPORT_FIRST_PAINT=1). The platform is the
// caller's (QT_QPA_PLATFORM, or the display in DISPLAY), offscreen when there is none.
// With BENCH_SHOW_STEPS=1 the program's own timestamps of its start-up steps are copied to
// standard error.
#include "market.h"
#include "store/prices_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A scratch home holding the market's prices file; removed at the end.
struct ScratchHome {
    fs::path root;
    ScratchHome() {
        std::string pattern = (fs::temp_directory_path() / "stockvane-first-paint-XXXXXX").string();
        root = mkdtemp(pattern.data());
        for (const char* folder : {"config", "data", "cache", "Stockvane"})
            fs::create_directories(root / folder);
        const sv::Result<void> saved =
            sv::savePricesFile(root / "Stockvane", sv::bench::makeMarket(5000));
        if (!saved) {
            std::fprintf(stderr, "cannot write the market: %s\n", saved.error().c_str());
            std::exit(1);
        }
    }
    ~ScratchHome() { fs::remove_all(root); }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
};

// The caller's environment with the scratch home in place of the user's.
std::vector<std::string> programEnvironment(const fs::path& home) {
    const std::vector<std::pair<std::string, std::string>> set = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"XDG_CACHE_HOME", (home / "cache").string()},
        {"STOCKVANE_HOME", (home / "Stockvane").string()},
        {"STOCKVANE_REPORT_FIRST_PAINT", "1"}};
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(set.begin(), set.end(),
                                          [&](const auto& pair) { return pair.first == name; });
        if (!replaced) env.push_back(text);
    }
    for (const auto& [name, value] : set)
        env.push_back(name + "=" + value);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

struct StartTimes {
    double firstPaintMs = -1; // from the launch, as the harness sees it
    double inMainMs = -1;     // from main, as the program reports it
    double doneMs = -1;       // from the launch until the deferred start-up work has run
};

// Starts the program once and reads its report from its standard error.
StartTimes startOnce(const std::vector<std::string>& env) {
    static const bool showSteps = std::getenv("BENCH_SHOW_STEPS") != nullptr;
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    std::string program = SV_STOCKVANE_PATH;
    char* argv[] = {program.data(), nullptr};

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const Clock::time_point launched = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    StartTimes times;
    if (spawned == 0) {
        FILE* report = fdopen(pipeEnds[0], "r");
        char line[512];
        while (std::fgets(line, sizeof line, report)) {
            const double sinceLaunch =
                std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
            if (showSteps) std::fputs(line, stderr);
            double ms = 0;
            if (std::sscanf(line, "first paint: %lf ms", &ms) == 1) {
                times.firstPaintMs = sinceLaunch;
                times.inMainMs = ms;
            } else if (std::sscanf(line, "start-up done: %lf ms", &ms) == 1) {
                times.doneMs = sinceLaunch;
            }
        }
        std::fclose(report);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(pipeEnds[0]);
    }
    return times;
}

void BM_FirstPaint(benchmark::State& state) {
    const ScratchHome home;
    const std::vector<std::string> env = programEnvironment(home.root);
    startOnce(env); // fills the font cache of the scratch home, as a user's already is
    double inMain = 0, done = 0;
    for (auto _ : state) {
        const StartTimes times = startOnce(env);
        if (times.firstPaintMs < 0) {
            state.SkipWithError("the program did not report its first paint");
            break;
        }
        state.SetIterationTime(times.firstPaintMs / 1000);
        inMain += times.inMainMs;
        done += times.doneMs;
    }
    state.counters["from_main_ms"] = benchmark::Counter(inMain, benchmark::Counter::kAvgIterations);
    state.counters["done_ms"] = benchmark::Counter(done, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

} // namespace
