#include "scope.h"

#include "packed.h"

#include <algorithm>

// Not on Windows: MinGW's GCC does not align the stack for the 32-byte vectors it may spill.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define SV_DAY_SUMS_AVX2 1
#include <immintrin.h>
#endif

namespace sv {

namespace {

// Adds a row's prices to the day sums from day `from` on. Every price is exact in a float and
// each day's sum takes the rows in the same order on either path, so the sums are the same
// floats whichever path adds them.
void addRowPlain(float* sums, const PackedPrice* cells, int from) {
    for (int d = from; d < DayCount; ++d)
        sums[d] += unpackPrice(cells[d]);
}

#ifdef SV_DAY_SUMS_AVX2
// Eight days at a time: whole pence plus quarters times 0.25, then one rounded add per day.
__attribute__((target("avx2"))) void addRowAvx2(float* sums, const PackedPrice* cells) {
    const __m256i wholeBits = _mm256_set1_epi32(0x3FFF);
    const __m256 quarter = _mm256_set1_ps(0.25f);
    int d = 0;
    for (; d + 8 <= DayCount; d += 8) {
        const __m256i c =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + d)));
        const __m256 pence = _mm256_cvtepi32_ps(_mm256_and_si256(c, wholeBits));
        const __m256 quarters =
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(c, 14)), quarter);
        const __m256 price = _mm256_add_ps(pence, quarters);
        _mm256_storeu_ps(sums + d, _mm256_add_ps(_mm256_loadu_ps(sums + d), price));
    }
    addRowPlain(sums, cells, d);
}
#endif

void addRow(float* sums, const PriceRow& cells) {
#ifdef SV_DAY_SUMS_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return addRowAvx2(sums, cells.data());
#endif
    addRowPlain(sums, cells.data(), 0);
}

} // namespace

const std::array<const char*, ShareScopeCount>& scopeItemTexts() {
    static const std::array<const char*, ShareScopeCount> texts = {"All shares",  "Always a penny",
                                                                   "Now a penny", "Never a penny",
                                                                   "Was a penny", "Not penny now"};
    return texts;
}

std::string allAvgStr(ShareScope scope) {
    static const std::array<const char*, ShareScopeCount> names = {
        "AllShareAvg", "AlwaysPenAv", "NowPennyAvg", "NeverPenAvg", "WasPennyAvg", "NotPennyAvg"};
    return names[static_cast<std::size_t>(scope)];
}

bool neverPenny(const PriceRow& row, int pennyThreshold) {
    return std::none_of(row.rbegin(), row.rend(), [&](PackedPrice cell) {
        return cell != 0 && wholePence(cell) < pennyThreshold;
    });
}

bool inScope(const PriceRow& row, const ScopeSettings& settings) {
    const int threshold = settings.pennyThreshold;
    const PackedPrice last = row[DayCount - 1];
    switch (settings.scope) {
    case ShareScope::AllShares:
        return true;
    case ShareScope::AlwaysPenny: // empty cells count as below the threshold
        return std::none_of(row.rbegin(), row.rend(),
                            [&](PackedPrice cell) { return wholePence(cell) >= threshold; });
    case ShareScope::NowPenny:
        return last != 0 && wholePence(last) < threshold;
    case ShareScope::NeverPenny:
        return neverPenny(row, threshold);
    case ShareScope::WasPenny:
        return wholePence(last) >= threshold && !neverPenny(row, threshold);
    case ShareScope::NotPennyNow:
        return wholePence(last) >= threshold;
    }
    return false;
}

std::vector<int> rowsInScope(const PriceStore& store, const ScopeSettings& settings) {
    std::vector<int> rows;
    for (int row = 0; row < store.shareCount(); ++row)
        if (inScope(store.priceRows[static_cast<std::size_t>(row)], settings)) rows.push_back(row);
    return rows;
}

DailyAverage averageOfRows(const PriceStore& store, const std::vector<int>& rows) {
    DailyAverage sum{};
    if (rows.empty()) return sum;
    for (const int row : rows)
        addRow(sum.data(), store.priceRows[static_cast<std::size_t>(row)]);
    // Divide as a float, as the sums are floats: the average is a 32-bit value throughout.
    const float divisor = static_cast<float>(rows.size());
    for (float& value : sum)
        value /= divisor;
    return sum;
}

DailyAverage categoryAverage(const PriceStore& store, const ScopeSettings& settings) {
    return averageOfRows(store, rowsInScope(store, settings));
}

} // namespace sv
