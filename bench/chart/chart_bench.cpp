// The graph of one share over 36 months with two averages: the work of every refresh of the
// graph (series, averages and value range), and the pixel geometry of one paint.
#include "chart/graph_geometry.h"
#include "chart/graph_model.h"
#include "chart/graph_scale.h"
#include "store/packed.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

sv::ChartSubject wanderingShare() {
    std::mt19937 random(7);
    sv::ChartSubject share;
    share.name = "BENCH    ";
    int quarters = 400;
    for (int d = 0; d < sv::DayCount; ++d) {
        quarters = std::max(4, quarters + static_cast<int>(random() % 9) - 4);
        // One day in twenty has no price, as gaps in real rows do.
        share.prices[d] = random() % 20 == 0 ? 0 : sv::packQuarters(quarters);
        share.dates[d] = sv::packDate(1 + d % 20, 1 + (d / 21) % 12, 20 + d / 252);
    }
    share.prices[0] = sv::packQuarters(400);
    return share;
}

void BM_CalculateGraph(benchmark::State& state) {
    const sv::ChartSubject share = wanderingShare();
    const sv::AverageSettings averages{28, 87, state.range(0) != 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(sv::calculateGraph(share, averages, 36));
}
BENCHMARK(BM_CalculateGraph)->Arg(1)->Arg(0)->ArgName("simple")->Unit(benchmark::kMicrosecond);

void BM_GraphPixels(benchmark::State& state) {
    const sv::GraphModel model = sv::calculateGraph(wanderingShare(), {28, 87, true}, 36);
    const auto width = [](std::string_view text) { return 6 * static_cast<int>(text.size()); };
    for (auto _ : state) {
        const sv::GraphGeometry geometry(model, 441, 369);
        benchmark::DoNotOptimize(sv::monthDivisions(model, geometry, 36, width));
        benchmark::DoNotOptimize(sv::valueTicks(model, geometry, width));
        for (const sv::GraphLine& line : sv::graphLines(model))
            benchmark::DoNotOptimize(sv::linePoints(model, geometry, line));
    }
}
BENCHMARK(BM_GraphPixels)->Unit(benchmark::kMicrosecond);

} // namespace
