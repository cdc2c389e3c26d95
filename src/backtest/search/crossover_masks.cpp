/*
 * Packs day-by-day comparisons of two float series into pairs of 64-bit masks, one for each
 * direction. Both public functions fix a Pair at compile time and go through compare, which picks
 * one of the interchangeable forms from the compareUnit setting and, where vectors are built in,
 * the processor's features. Each form builds a word in local variables and stores it whole, so the
 * output buffers need no clearing, and words outside first .. end - 1 are left untouched.
 */
#include "crossover_masks.h"

// Not on Windows: MinGW's GCC does not align the stack for the 32- and 64-byte vectors it may
// spill there, so the plain comparison serves that build.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define SV_X86_VECTORS 1
#include <immintrin.h>
#endif

#include <atomic>

namespace sv {

namespace {

// Atomic because one thread may change the form while others are comparing. No other data is
// published through it, so a relaxed load is enough.
std::atomic<CompareUnit> compareUnit{CompareUnit::Widest};

enum class Pair { GreaterLess, AtLeastAtMost };

// The portable form, and the reference of the others.
template <Pair P>
void comparePlain(const float* a, const float* b, int first, int end, std::uint64_t* high,
                  std::uint64_t* low) {
    // Day 67 is bit 3 of word 1, since 1 * 64 + 3 = 67. Whole words are read, so the series must
    // be readable up to day end * 64 - 1, even when its last real day lies earlier.
    for (int w = first; w < end; ++w) {
        std::uint64_t h = 0, l = 0;
        for (int i = 0; i < DaysPerWord; ++i) {
            const int d = w * DaysPerWord + i;
            const bool up = P == Pair::GreaterLess ? a[d] > b[d] : a[d] >= b[d];
            const bool down = P == Pair::GreaterLess ? a[d] < b[d] : a[d] <= b[d];
            // The bool is widened before the shift; shifted as an int it could not reach bits 32
            // to 63.
            h |= std::uint64_t{up} << i;
            l |= std::uint64_t{down} << i;
        }
        high[w] = h;
        low[w] = l;
    }
}

#ifdef SV_X86_VECTORS

// Four days at a time: every x86-64 processor has these.
template <Pair P>
void compareSse(const float* a, const float* b, int first, int end, std::uint64_t* high,
                std::uint64_t* low) {
    for (int w = first; w < end; ++w) {
        std::uint64_t h = 0, l = 0;
        const float* pa = a + w * DaysPerWord;
        const float* pb = b + w * DaysPerWord;
        for (int i = 0; i < DaysPerWord; i += 4) {
            // Unaligned loads, because callers promise only readable floats and no 16-byte
            // alignment.
            const __m128 x = _mm_loadu_ps(pa + i);
            const __m128 y = _mm_loadu_ps(pb + i);
            const __m128 up = P == Pair::GreaterLess ? _mm_cmpgt_ps(x, y) : _mm_cmpge_ps(x, y);
            const __m128 down = P == Pair::GreaterLess ? _mm_cmplt_ps(x, y) : _mm_cmple_ps(x, y);
            // A lane that compares true is all ones, so its sign bit carries the answer. At i = 8,
            // lanes 0 and 2 true give 0b0101, which sets bits 8 and 10.
            h |= std::uint64_t(unsigned(_mm_movemask_ps(up))) << i;
            l |= std::uint64_t(unsigned(_mm_movemask_ps(down))) << i;
        }
        high[w] = h;
        low[w] = l;
    }
}

// Eight days at a time, on processors with AVX (chosen at run time, not at build time).
template <Pair P>
__attribute__((target("avx"))) void compareAvx(const float* a, const float* b, int first, int end,
                                               std::uint64_t* high, std::uint64_t* low) {
    // The ordered predicates are false when either side is NaN, as the scalar operators are; an
    // unordered one would set bits on such days. They are constexpr because the intrinsic takes
    // its predicate as an immediate.
    constexpr int upOp = P == Pair::GreaterLess ? _CMP_GT_OQ : _CMP_GE_OQ;
    constexpr int downOp = P == Pair::GreaterLess ? _CMP_LT_OQ : _CMP_LE_OQ;
    for (int w = first; w < end; ++w) {
        std::uint64_t h = 0, l = 0;
        const float* pa = a + w * DaysPerWord;
        const float* pb = b + w * DaysPerWord;
        for (int i = 0; i < DaysPerWord; i += 8) {
            const __m256 x = _mm256_loadu_ps(pa + i);
            const __m256 y = _mm256_loadu_ps(pb + i);
            h |= std::uint64_t(unsigned(_mm256_movemask_ps(_mm256_cmp_ps(x, y, upOp)))) << i;
            l |= std::uint64_t(unsigned(_mm256_movemask_ps(_mm256_cmp_ps(x, y, downOp)))) << i;
        }
        high[w] = h;
        low[w] = l;
    }
}

// Sixteen days at a time on processors with AVX-512: each comparison gives its 16 bits
// directly, without the sign-bit gathering of the narrower forms, which is most of their cost.
template <Pair P>
__attribute__((target("avx512f"))) void compareAvx512(const float* a, const float* b, int first,
                                                      int end, std::uint64_t* high,
                                                      std::uint64_t* low) {
    constexpr int upOp = P == Pair::GreaterLess ? _CMP_GT_OQ : _CMP_GE_OQ;
    constexpr int downOp = P == Pair::GreaterLess ? _CMP_LT_OQ : _CMP_LE_OQ;
    for (int w = first; w < end; ++w) {
        std::uint64_t h = 0, l = 0;
        const float* pa = a + w * DaysPerWord;
        const float* pb = b + w * DaysPerWord;
        for (int i = 0; i < DaysPerWord; i += 16) {
            const __m512 x = _mm512_loadu_ps(pa + i);
            const __m512 y = _mm512_loadu_ps(pb + i);
            // The 16-bit mask is widened first so that the last group, at i = 48, lands in bits 48
            // to 63.
            h |= std::uint64_t(_mm512_cmp_ps_mask(x, y, upOp)) << i;
            l |= std::uint64_t(_mm512_cmp_ps_mask(x, y, downOp)) << i;
        }
        high[w] = h;
        low[w] = l;
    }
}

// The processor is asked once, on the first call; the static's initialisation is safe when several
// threads arrive together.
bool hasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

bool hasAvx512() {
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    return avx512;
}

template <Pair P>
void compare(const float* a, const float* b, int first, int end, std::uint64_t* high,
             std::uint64_t* low) {
    // Read once, so every test below sees the same choice even if setCompareUnit runs meanwhile.
    const CompareUnit unit = compareUnit.load(std::memory_order_relaxed);
    // The tests run from wide to narrow, which gives the fallback: Widest with AVX but no AVX-512
    // takes compareAvx, and EightWide without AVX takes compareSse. FourWide fails every test and
    // also ends there.
    if (unit == CompareUnit::Plain)
        comparePlain<P>(a, b, first, end, high, low);
    else if (unit == CompareUnit::Widest && hasAvx512())
        compareAvx512<P>(a, b, first, end, high, low);
    else if ((unit == CompareUnit::Widest || unit == CompareUnit::EightWide) && hasAvx())
        compareAvx<P>(a, b, first, end, high, low);
    else
        compareSse<P>(a, b, first, end, high, low);
}

#else

// Without the vector forms the setting is still stored but not consulted, so each unit gives the
// plain comparison.
template <Pair P>
void compare(const float* a, const float* b, int first, int end, std::uint64_t* high,
             std::uint64_t* low) {
    comparePlain<P>(a, b, first, end, high, low);
}

#endif

} // namespace

// Takes effect from the next comparison; one already running keeps the form it loaded.
void setCompareUnit(CompareUnit unit) {
    compareUnit = unit;
}

// A day of equal values or a NaN sets neither bit, which is how sideGrowth recognises the days
// that keep the side before.
void compareGreaterLess(const float* a, const float* b, int first, int end, std::uint64_t* greater,
                        std::uint64_t* less) {
    compare<Pair::GreaterLess>(a, b, first, end, greater, less);
}

// Here a day of equal values sets both bits, so the two masks may overlap; only a NaN leaves both
// clear.
void compareAtLeastAtMost(const float* a, const float* b, int first, int end,
                          std::uint64_t* atLeast, std::uint64_t* atMost) {
    compare<Pair::AtLeastAtMost>(a, b, first, end, atLeast, atMost);
}

} // namespace sv
