#pragma once

#include "moving_averages.h"

namespace sv {

// Whether an average rose on the last day it changed, as of the last market day. An average
// that does not change anywhere over the days where the change is defined counts as not
// rising, which the direction filters read as falling.

// Simple average of length n: the last day k >= n whose price differs from that of day k - n
// decides; rising when x[k] > x[k - n].
bool simpleAverageRising(const PriceRow& row, int n);

// Exponential average of length n >= 2 whose value on the last day is `last` and which was
// seeded on `seedDay` (its first n prices end there): steps back by inverting the recurrence
// until the value changes; rising when the later value is the greater. Never steps back past
// the seeding day.
bool exponentialAverageRising(const PriceRow& row, float last, float alpha, float beta,
                              int seedDay);

// Exponential average of length 1 (the price itself): the last day k >= 1 whose price differs
// from that of day k - 1 decides; rising when x[k] > x[k - 1].
bool lastPriceRising(const PriceRow& row);

} // namespace sv
