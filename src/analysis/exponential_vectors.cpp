#include "exponential_vectors.h"

#include "average_steps.h"

#include <algorithm>
#include <limits>

// Not on Windows: MinGW's GCC does not align the stack for the 32-byte vectors it may spill
// there, and MSVC's long double is a double.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define SV_CHAIN_VECTORS 1
#include <immintrin.h>
#endif

namespace sv {

#ifdef SV_CHAIN_VECTORS

namespace {

constexpr int BlockDays = 8;
// How far ahead of the block its rows are fetched: a few cache lines.
constexpr int PrefetchCells = 128;

// Rows are read eight at a time, eight days from each, and transposed into days.
constexpr int RowsPerLoad = 8;

// Lanes hold averages and prices in quarter pence (times 4, exact both ways), so that a cell's
// price needs no scaling; every value is then 4 times the unscaled one and rounds alike. Four
// lanes to a register; a step's latency is several times its issue time, so the chains of
// several registers are run together.
template <int Lanes> struct LaneState {
    static constexpr int Registers = Lanes / 4;
    __m256d v[Registers];
};

// Rounds each lane to the nearest value of 24 significant bits, a float's, kept as a double:
// Veltkamp's splitting, which may break a tie either way, but the midpoint check sends ties
// to the long double steps. Three additions and products rather than two conversions, which
// share fewer of the processor's units.
__attribute__((target("avx2"))) inline __m256d roundedToFloat(__m256d v) {
    const __m256d scaled = _mm256_mul_pd(v, _mm256_set1_pd(0x1p29 + 1));
    return _mm256_add_pd(scaled, _mm256_sub_pd(v, scaled));
}

// The distance of each lane from a float midpoint, in units of the last place of a double,
// offset by 32 and cleared below 64: 0 when the lane lies within 32 units of a midpoint. The
// 29 bits a float drops read 0x10000000 at a midpoint; the distance fits the lane's low half.
__attribute__((target("avx2"))) inline __m256i midpointDistance(__m256d v) {
    const __m256i bits = _mm256_castpd_si256(v);
    const __m256i shifted = _mm256_add_epi64(bits, _mm256_set1_epi64x(32 - 0x10000000));
    return _mm256_and_si256(shifted, _mm256_set1_epi64x(0x1FFFFFC0));
}

// Transposes eight rows of eight cells into eight days of eight cells, as quarter pence (the
// cell's bits rotated so that its two quarter bits come last).
__attribute__((target("avx2"))) inline void daysOfBlock(const __m128i* cells, __m128i* days) {
    __m128i q[RowsPerLoad];
    for (int k = 0; k < RowsPerLoad; ++k)
        q[k] = _mm_or_si128(_mm_slli_epi16(cells[k], 2), _mm_srli_epi16(cells[k], 14));
    __m128i t[8], u[8];
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = _mm_unpacklo_epi16(q[2 * k], q[2 * k + 1]);
        t[2 * k + 1] = _mm_unpackhi_epi16(q[2 * k], q[2 * k + 1]);
    }
    for (int h = 0; h < 2; ++h) { // rows 0-3, then rows 4-7
        const int b = 4 * h;
        u[b + 0] = _mm_unpacklo_epi32(t[b + 0], t[b + 2]); // days 0, 1
        u[b + 1] = _mm_unpackhi_epi32(t[b + 0], t[b + 2]); // days 2, 3
        u[b + 2] = _mm_unpacklo_epi32(t[b + 1], t[b + 3]); // days 4, 5
        u[b + 3] = _mm_unpackhi_epi32(t[b + 1], t[b + 3]); // days 6, 7
    }
    for (int p = 0; p < 4; ++p) {
        days[2 * p] = _mm_unpacklo_epi64(u[p], u[4 + p]);
        days[2 * p + 1] = _mm_unpackhi_epi64(u[p], u[4 + p]);
    }
}

// Checks of a block: the least midpoint distance of each lane (in the low half of its 64
// bits; the high half stays 0), and the smallest value.
struct BlockChecks {
    __m256i distance;
    __m256d smallest;
};

// One day's step of the four lanes of a register from their price cells (quarter pence).
__attribute__((target("avx2"))) inline __m256d laneStep(__m256d e, __m128i quarters, __m256d alpha,
                                                        BlockChecks& checks) {
    const __m256d x = _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(quarters));
    const __m256d v = _mm256_add_pd(e, _mm256_mul_pd(_mm256_sub_pd(x, e), alpha));
    checks.distance = _mm256_min_epu32(checks.distance, midpointDistance(v));
    checks.smallest = _mm256_min_pd(checks.smallest, v);
    return roundedToFloat(v);
}

// One day's step of every lane; days[g] holds the day's cells of rows 8g .. 8g + 7.
template <int Lanes>
__attribute__((target("avx2"))) inline void
step(LaneState<Lanes>& e, const __m128i* days, const LaneState<Lanes>& alpha, BlockChecks& checks) {
    for (int g = 0; g < Lanes / RowsPerLoad; ++g) {
        e.v[2 * g] = laneStep(e.v[2 * g], days[g], alpha.v[2 * g], checks);
        e.v[2 * g + 1] =
            laneStep(e.v[2 * g + 1], _mm_srli_si128(days[g], 8), alpha.v[2 * g + 1], checks);
    }
}

template <int Lanes>
__attribute__((target("avx2"))) void storeLanes(const LaneState<Lanes>& e, double* values) {
    for (int r = 0; r < LaneState<Lanes>::Registers; ++r)
        _mm256_storeu_pd(values + 4 * r, e.v[r]);
}

template <int Lanes>
__attribute__((target("avx2"))) LaneState<Lanes> loadLanes(const double* values) {
    LaneState<Lanes> e;
    for (int r = 0; r < LaneState<Lanes>::Registers; ++r)
        e.v[r] = _mm256_loadu_pd(values + 4 * r);
    return e;
}

// The long double steps of every lane over days from .. from + count - 1, from the averages
// the block started with (quarter pence).
template <int Lanes>
__attribute__((target("avx2"))) void redoBlock(const ChainLanesInput<Lanes>& lanes,
                                               LaneState<Lanes>& e, const LaneState<Lanes>& before,
                                               int from, int count) {
    double start[Lanes];
    storeLanes(before, start);
    for (int k = 0; k < Lanes; ++k) {
        auto average = static_cast<float>(start[k] / 4);
        for (int d = from; d < from + count; ++d)
            average = steps::recurrence(average, steps::extendedPrice(*lanes.rows[k], d),
                                        lanes.alphas[k]);
        start[k] = double(average) * 4;
    }
    e = loadLanes<Lanes>(start);
}

// The cells of days from .. from + 7 of each row; past the last day they read 0.
template <int Lanes>
__attribute__((target("avx2"))) void loadCells(const ChainLanesInput<Lanes>& lanes, int from,
                                               __m128i* cells) {
    if (from + BlockDays <= DayCount) {
        for (int k = 0; k < Lanes; ++k) {
            const PackedPrice* cell = lanes.rows[k]->data() + from;
            // More rows at once than the processor follows on its own.
            _mm_prefetch(reinterpret_cast<const char*>(cell + PrefetchCells), _MM_HINT_T0);
            cells[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell));
        }
        return;
    }
    alignas(16) PackedPrice tail[Lanes][BlockDays] = {};
    for (int k = 0; k < Lanes; ++k) {
        std::copy(lanes.rows[k]->begin() + from, lanes.rows[k]->end(), tail[k]);
        cells[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(tail[k]));
    }
}

template <int Lanes>
__attribute__((target("avx2"))) void runLanes(ChainLanesInput<Lanes>& lanes, int from) {
    constexpr int Loads = Lanes / RowsPerLoad;
    double values[Lanes];
    for (int k = 0; k < Lanes; ++k)
        values[k] = double(lanes.averages[k]) * 4;
    LaneState<Lanes> e = loadLanes<Lanes>(values);
    for (int k = 0; k < Lanes; ++k)
        values[k] = double(lanes.alphas[k]);
    const LaneState<Lanes> alpha = loadLanes<Lanes>(values);
    const __m256d tiny = _mm256_set1_pd(0x1p-98); // 2^-100 in quarter pence

    for (int d = from; d < DayCount; d += BlockDays) {
        const int count = std::min(BlockDays, DayCount - d);
        __m128i cells[Lanes], days[BlockDays][Loads];
        loadCells(lanes, d, cells);
        for (int g = 0; g < Loads; ++g) {
            __m128i block[BlockDays];
            daysOfBlock(cells + RowsPerLoad * g, block);
            for (int j = 0; j < BlockDays; ++j)
                days[j][g] = block[j];
        }
        const LaneState<Lanes> before = e;
        BlockChecks checks{_mm256_set1_epi64x(0x1FFFFFC0), _mm256_set1_pd(1)};
        if (count == BlockDays) {
#pragma GCC unroll 8
            for (int j = 0; j < BlockDays; ++j)
                step(e, days[j], alpha, checks);
        } else {
            for (int j = 0; j < count; ++j)
                step(e, days[j], alpha, checks);
        }
        const bool small =
            _mm256_movemask_pd(_mm256_cmp_pd(checks.smallest, tiny, _CMP_LT_OQ)) != 0;
        const int nearMask = _mm256_movemask_ps(
            _mm256_castsi256_ps(_mm256_cmpeq_epi32(checks.distance, _mm256_setzero_si256())));
        if (small || (nearMask & 0x55) != 0) redoBlock(lanes, e, before, d, count);
    }

    storeLanes(e, values);
    for (int k = 0; k < Lanes; ++k)
        lanes.averages[k] = static_cast<float>(values[k] / 4);
}

} // namespace

bool chainVectorsAvailable() {
    static const bool available =
        std::numeric_limits<long double>::digits == 64 && __builtin_cpu_supports("avx2");
    return available;
}

void runChainLanes(ChainLanesInput<8>& lanes, int from) {
    runLanes(lanes, from);
}

void runChainLanes(ChainLanesInput<16>& lanes, int from) {
    runLanes(lanes, from);
}

#else

bool chainVectorsAvailable() {
    return false;
}

void runChainLanes(ChainLanesInput<8>&, int) {}
void runChainLanes(ChainLanesInput<16>&, int) {}

#endif

} // namespace sv
