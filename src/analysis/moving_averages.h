#pragma once

#include "store/price_store.h"

namespace sv {

// The arithmetic of the two moving averages of one price row as of the last market day.
// Prices are unpackPrice of the cells; an empty cell is a price of 0 and is not skipped.
// Every value held between steps is a 32-bit float; each single step is evaluated in
// long double (80-bit on x86-64) from its float inputs and rounded to float once.
// Callers guarantee 1 <= n1 < n2 and that every window lies inside the stored days.

// Smoothing factors of the exponential averages: alpha = 2 / (n + 1) and beta = 1 - alpha,
// each rounded to a float (beta from the rounded alpha). n1 = 1 gives alpha1 = 1, beta1 = 0.
struct SmoothingFactors {
    float alpha1 = 0;
    float alpha2 = 0;
    float beta1 = 0;
    float beta2 = 0;
};

// Returns the factors of the lengths n1 and n2.
SmoothingFactors smoothingFactors(int n1, int n2);

// Running sums over the last n1 and the last n2 days of a window.
struct SimpleSums {
    float s1 = 0;
    float s2 = 0;
};

// Returns the sums of the windows ending on the last day, newest price first; s2 carries on
// from s1, so both share the rounding of the newest n1 additions.
SimpleSums lastSimpleSums(const PriceRow& row, int n1, int n2);

// Returns the sums of the windows ending on day e - 1 from those ending on day e: the entering
// price is added first, the leaving one subtracted second, then rounded once.
SimpleSums simpleSumsDayBack(const PriceRow& row, int e, int n1, int n2, SimpleSums sums);

// True when the n1-day average s1 / n1 is strictly above s2 / n2 (quotients in long double).
bool simpleAbove(SimpleSums sums, int n1, int n2);

// Returns the first day with a price, or DayCount when the row has none.
int firstPricedDay(const PriceRow& row);

// Sets e1 and e2 to the exponential averages as of the last day: each is seeded with the
// simple average of its first n prices from the share's first priced day and then follows
// E <- E + (x - E) * alpha. Returns false, with both 0, when fewer than n2 + 1 days run from
// the first price to the last day (or the row has no price).
bool lastExponentialAverages(const PriceRow& row, int n1, int n2, const SmoothingFactors& factors,
                             float& e1, float& e2);

struct ExponentialPair {
    float e1 = 0;
    float e2 = 0;
};

// Returns the exponential average of the day before from a day's average and price: the
// recurrence inverted, (E - x * alpha) / beta, rounded once.
float averageDayBefore(float average, float x, float alpha, float beta);

// Returns the averages of day e - 1 from those of day e by inverting the recurrence with the
// price of day e. With n1 = 1 (beta1 = 0) the lower average is the day's own price.
ExponentialPair exponentialDayBack(const PriceRow& row, int e, int n1,
                                   const SmoothingFactors& factors, ExponentialPair averages);

// True when the lower exponential average is strictly above the upper one.
inline bool exponentialAbove(ExponentialPair averages) {
    return averages.e1 > averages.e2;
}

} // namespace sv
