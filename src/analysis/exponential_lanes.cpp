#include "exponential_lanes.h"

#include "average_steps.h"
#include "exponential_run.h"

#include <algorithm>
#include <array>

namespace sv {

using namespace steps;

namespace {

// How many rows run side by side: their steps do not depend on each other, so the processor
// overlaps them, which hides most of the latency of each rounded long double step.
constexpr std::size_t Lanes = 4;

// Runs the rows to the last day side by side. All share n1, so all or none have lowerIsPrice.
template <bool LowerIsPrice>
void runTogether(const std::array<const PriceRow*, Lanes>& rows,
                 std::array<SeededAverages*, Lanes>& lanes, const SmoothingFactors& factors) {
    int start = 0;
    for (const SeededAverages* lane : lanes)
        start = std::max(start, lane->next);
    std::array<float, Lanes> e1{}, e2{};
    for (std::size_t k = 0; k < Lanes; ++k) {
        runAverages(*rows[k], *lanes[k], start, factors);
        e1[k] = lanes[k]->averages.e1;
        e2[k] = lanes[k]->averages.e2;
    }
    for (int d = start; d < DayCount; ++d) {
#pragma GCC unroll 4
        for (std::size_t k = 0; k < Lanes; ++k) {
            const Extended x = extendedPrice(*rows[k], d);
            if (!LowerIsPrice) e1[k] = recurrence(e1[k], x, factors.alpha1);
            e2[k] = recurrence(e2[k], x, factors.alpha2);
        }
    }
    for (std::size_t k = 0; k < Lanes; ++k)
        lanes[k]->averages = {e1[k], e2[k]};
}

} // namespace

std::vector<std::optional<ExponentialPair>>
lastExponentialAveragesOf(const PriceStore& store, const std::vector<int>& rows, int n1, int n2,
                          const SmoothingFactors& factors) {
    std::vector<std::optional<ExponentialPair>> results(rows.size());
    std::vector<SeededAverages> seeded(rows.size());
    std::vector<std::size_t> waiting; // seeded rows not yet run, at most Lanes - 1
    const auto rowOf = [&](std::size_t i) -> const PriceRow& {
        return store.priceRows[static_cast<size_t>(rows[i])];
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int first = firstPricedDay(rowOf(i));
        if (first + n2 >= DayCount) continue;
        seeded[i] = seedAverages(rowOf(i), first, n1, n2, factors);
        waiting.push_back(i);
        if (waiting.size() < Lanes) continue;
        std::array<const PriceRow*, Lanes> laneRows{};
        std::array<SeededAverages*, Lanes> lanes{};
        for (std::size_t k = 0; k < Lanes; ++k) {
            laneRows[k] = &rowOf(waiting[k]);
            lanes[k] = &seeded[waiting[k]];
        }
        if (n1 <= 1)
            runTogether<true>(laneRows, lanes, factors);
        else
            runTogether<false>(laneRows, lanes, factors);
        for (std::size_t w : waiting)
            results[w] = seeded[w].averages;
        waiting.clear();
    }
    for (std::size_t w : waiting) {
        runAverages(rowOf(w), seeded[w], DayCount, factors);
        results[w] = seeded[w].averages;
    }
    return results;
}

} // namespace sv
