#pragma once

#include "moving_averages.h"

namespace sv {

// A row's exponential averages seeded from its first prices; the recurrence of the upper one
// (and of the lower one unless it is the price itself) still has to run from day `next` on.
struct SeededAverages {
    ExponentialPair averages;
    int next = DayCount;
    bool lowerIsPrice = false; // n1 = 1: the lower average is the last price
};

// The simple averages of the first n1 and the first n2 prices from day `first`, the sum of
// the longer carrying on from that of the shorter; each average's seed.
struct SimpleSeeds {
    float e1 = 0;
    float e2 = 0;
};
SimpleSeeds simpleSeeds(const PriceRow& row, int first, int n1, int n2);

// Returns the averages of a row whose first price is on day `first` (first + n2 < DayCount),
// seeded with the simple averages of their first prices.
SeededAverages seedAverages(const PriceRow& row, int first, int n1, int n2,
                            const SmoothingFactors& factors);

// Runs the recurrence of a seeded row from its next day up to (not including) day `until`.
void runAverages(const PriceRow& row, SeededAverages& seeded, int until,
                 const SmoothingFactors& factors);

} // namespace sv
