#pragma once

#include "store/packed.h"
#include "store/price_store.h"

// The single steps of the moving-average arithmetic, shared by its translation units: each
// is evaluated in long double (80-bit on x86-64) from float inputs and rounded to float once.

namespace sv::steps {

using Extended = long double;

inline float price(const PriceRow& row, int day) {
    return unpackPrice(row[static_cast<size_t>(day)]);
}

// The price of a cell straight in long double (quarter pence times a quarter, exact), which
// spares the inner loops a float conversion and a move between register files.
inline Extended extendedPrice(const PriceRow& row, int day) {
    const PackedPrice cell = row[static_cast<size_t>(day)];
    return Extended((cell & 0x3FFF) * 4 + (cell >> 14)) * 0.25L;
}

// One addition to a running float sum, rounded once. The float sum is that: a sum of two
// floats rounded to 64 bits (or 53) and then to 24 rounds as the exact sum does, since either
// width is at least 2 x 24 + 2 bits.
inline float addRounded(float sum, float x) {
    return sum + x;
}

// One step of the recurrence E <- E + (x - E) * alpha, rounded once.
inline float recurrence(float average, Extended x, float alpha) {
    return static_cast<float>(Extended(average) + (x - Extended(average)) * Extended(alpha));
}

// A sum divided by its length, rounded once.
inline float quotient(float sum, int n) {
    return static_cast<float>(Extended(sum) / Extended(n));
}

} // namespace sv::steps
