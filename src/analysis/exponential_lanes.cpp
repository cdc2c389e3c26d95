#include "exponential_lanes.h"

#include "average_steps.h"
#include "exponential_run.h"
#include "exponential_vectors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <thread>

namespace sv {

using namespace steps;

namespace {

std::atomic<ExponentialUnit> exponentialUnit{ExponentialUnit::Widest};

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

std::vector<std::optional<ExponentialPair>> plainAveragesOf(const PriceStore& store,
                                                            const std::vector<int>& rows, int n1,
                                                            int n2,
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

// One average of one row still to run: from its seed on day `start` - 1 to the last day.
struct Chain {
    const PriceRow* row;
    float alpha;
    int start;
    float* average; // the seed, then the result
};

// Runs a chain's long double steps over days from .. until - 1.
void runChain(const Chain& chain, int from, int until) {
    float average = *chain.average;
    for (int d = from; d < until; ++d)
        average = recurrence(average, extendedPrice(*chain.row, d), chain.alpha);
    *chain.average = average;
}

// Returns the chains in order of their start day (a counting sort: most start on one of two
// days), so that the chains run side by side start on nearly the same day.
std::vector<Chain> byStartDay(const std::vector<Chain>& chains) {
    std::vector<int> firstOfDay(DayCount + 1, 0);
    for (const Chain& c : chains)
        ++firstOfDay[static_cast<std::size_t>(c.start) + 1];
    for (int d = 1; d <= DayCount; ++d)
        firstOfDay[static_cast<std::size_t>(d)] += firstOfDay[static_cast<std::size_t>(d) - 1];
    std::vector<Chain> sorted(chains.size());
    for (const Chain& c : chains)
        sorted[static_cast<std::size_t>(firstOfDay[static_cast<std::size_t>(c.start)]++)] = c;
    return sorted;
}

// Runs `Width` sorted chains from c on in vector lanes, from the latest start among them: the
// others first take their long double steps up to it.
template <int Width> void runLanesFrom(const std::vector<Chain>& sorted, std::size_t c) {
    const int from = sorted[c + Width - 1].start;
    ChainLanesInput<Width> lanes;
    for (std::size_t k = 0; k < Width; ++k) {
        const Chain& chain = sorted[c + k];
        runChain(chain, chain.start, from);
        lanes.rows[k] = chain.row;
        lanes.averages[k] = *chain.average;
        lanes.alphas[k] = chain.alpha;
    }
    if (from < DayCount) runChainLanes(lanes, from);
    for (std::size_t k = 0; k < Width; ++k)
        *sorted[c + k].average = lanes.averages[k];
}

// Runs the chains sixteen at a time in vector lanes, then eight; the last few run alone.
void runChains(const std::vector<Chain>& chains) {
    const std::vector<Chain> sorted = byStartDay(chains);
    std::size_t c = 0;
    for (; c + 16 <= sorted.size(); c += 16)
        runLanesFrom<16>(sorted, c);
    for (; c + 8 <= sorted.size(); c += 8)
        runLanesFrom<8>(sorted, c);
    for (; c < sorted.size(); ++c)
        runChain(sorted[c], sorted[c].start, DayCount);
}

// The seeds read the first days of each row, far apart in memory: rows a few ahead are asked
// for early, as the processor does not guess them.
constexpr std::size_t SeedsAhead = 6;

void prefetchSeedDays(const PriceStore& store, int row) {
#if defined(__GNUC__) || defined(__clang__)
    const auto* cells =
        reinterpret_cast<const char*>(store.priceRows[static_cast<size_t>(row)].data());
    for (int line = 0; line < 4; ++line)
        __builtin_prefetch(cells + 64 * line);
#else
    (void)store;
    (void)row;
#endif
}

// Seeds and runs the averages of rows[begin .. end) into the same places of `results`.
void vectorAveragesOf(const PriceStore& store, const std::vector<int>& rows, std::size_t begin,
                      std::size_t end, int n1, int n2, const SmoothingFactors& factors,
                      std::vector<std::optional<ExponentialPair>>& results) {
    std::vector<ExponentialPair> averages(end - begin);
    std::vector<bool> formed(end - begin, false);
    std::vector<Chain> chains;
    chains.reserve(2 * (end - begin));
    for (std::size_t i = 0; i < end - begin; ++i) {
        const PriceRow& row = store.priceRows[static_cast<size_t>(rows[begin + i])];
        if (begin + i + SeedsAhead < end) prefetchSeedDays(store, rows[begin + i + SeedsAhead]);
        const int first = firstPricedDay(row);
        if (first + n2 >= DayCount) continue;
        formed[i] = true;
        const SimpleSeeds seeds = simpleSeeds(row, first, std::max(n1, 1), n2);
        averages[i] = {seeds.e1, seeds.e2};
        if (n1 <= 1)
            averages[i].e1 = price(row, DayCount - 1);
        else
            chains.push_back({&row, factors.alpha1, first + n1, &averages[i].e1});
        chains.push_back({&row, factors.alpha2, first + n2, &averages[i].e2});
    }
    runChains(chains);
    for (std::size_t i = 0; i < end - begin; ++i)
        if (formed[i]) results[begin + i] = averages[i];
}

// Markets of at least twice this many rows are shared between two cores, half the rows
// each; for fewer a thread is not worth starting.
constexpr std::size_t RowsPerThread = 512;

std::vector<std::optional<ExponentialPair>> vectorAveragesOf(const PriceStore& store,
                                                             const std::vector<int>& rows, int n1,
                                                             int n2,
                                                             const SmoothingFactors& factors) {
    std::vector<std::optional<ExponentialPair>> results(rows.size());
    std::size_t half = rows.size();
    std::exception_ptr thrown; // by the helper, rethrown here
    std::jthread helper;
    if (rows.size() >= 2 * RowsPerThread && std::thread::hardware_concurrency() > 1) {
        half = rows.size() / 2;
        helper = std::jthread([&, half] {
            try {
                vectorAveragesOf(store, rows, half, rows.size(), n1, n2, factors, results);
            } catch (...) {
                thrown = std::current_exception();
            }
        });
    }
    vectorAveragesOf(store, rows, 0, half, n1, n2, factors, results);
    if (helper.joinable()) helper.join();
    if (thrown) std::rethrow_exception(thrown);
    return results;
}

} // namespace

void setExponentialUnit(ExponentialUnit unit) {
    exponentialUnit = unit;
}

std::vector<std::optional<ExponentialPair>>
lastExponentialAveragesOf(const PriceStore& store, const std::vector<int>& rows, int n1, int n2,
                          const SmoothingFactors& factors) {
    if (exponentialUnit == ExponentialUnit::Widest && chainVectorsAvailable())
        return vectorAveragesOf(store, rows, n1, n2, factors);
    return plainAveragesOf(store, rows, n1, n2, factors);
}

} // namespace sv
