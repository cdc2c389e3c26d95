#pragma once

#include <bit>
#include <cstdint>

namespace sv {

// Day-by-day comparisons of two float series packed 64 days to a word: bit i of word w
// stands for day 64 * w + i. Every comparison is the ordered one of the scalar code (false
// when either side is NaN), so the bits say exactly what a day-by-day walk would find. Wider
// vector units are used where the processor has them.

// One word of bits per 64 days.
inline constexpr int DaysPerWord = 64;

// For the words first .. end - 1: greater[w] gets a[d] > b[d], less[w] gets a[d] < b[d].
// a and b must be readable for every day of those words.
void compareGreaterLess(const float* a, const float* b, int first, int end, std::uint64_t* greater,
                        std::uint64_t* less);

// The same with a[d] >= b[d] and a[d] <= b[d].
void compareAtLeastAtMost(const float* a, const float* b, int first, int end,
                          std::uint64_t* atLeast, std::uint64_t* atMost);

// Which instructions the comparisons use: the widest the processor has (the default: 16 days
// at a time with AVX-512, else 8 with AVX, else 4), or a narrower form, so that tests can hold
// every form to the same bits. A form the processor lacks falls back to the next narrower.
enum class CompareUnit { Widest, EightWide, FourWide, Plain };
void setCompareUnit(CompareUnit unit);

// Returns the first day from `from` on whose bit is set, or `length` when there is none before
// it; words cover at least length days.
inline int nextDay(const std::uint64_t* words, int from, int length) {
    if (from >= length) return length;
    int w = from / DaysPerWord;
    std::uint64_t bits = words[w] & (~std::uint64_t{0} << (from % DaysPerWord));
    const int lastWord = (length - 1) / DaysPerWord;
    while (bits == 0) {
        if (++w > lastWord) return length;
        bits = words[w];
    }
    const int day = w * DaysPerWord + std::countr_zero(bits);
    return day < length ? day : length;
}

} // namespace sv
