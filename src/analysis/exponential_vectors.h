#pragma once

#include "store/price_store.h"

#include <array>

namespace sv {

// Independent exponential averages (chains) run side by side in double-precision
// vector lanes, each giving bit for bit what the rounded long double step of average_steps.h
// gives, one chain per lane.
//
// Why double lanes give the same floats: a step's exact value V = E + (x - E) * alpha (E and
// x at least 0, alpha at most 2/3) is within 5 units of the 53rd bit of V of what the three
// rounded double operations give, and within far less of what the three rounded long double
// operations give; both then round to the same float unless a float midpoint lies between
// them. So a lane whose double value lies within 32 units of a midpoint, or below 2^-100
// (where floats lose bits), is redone with the long double steps; on market prices that is
// about once in ten million steps.

// The chains of one run: 8 or 16 (more chains at once hide more of each step's latency).
template <int Lanes> struct ChainLanesInput {
    std::array<const PriceRow*, Lanes> rows{};
    std::array<float, Lanes> averages{}; // as of day `from` - 1; updated in place
    std::array<float, Lanes> alphas{};
};

// True when this processor and build can run chains in vector lanes: x86-64 with AVX2 and a
// long double of 64 significand bits (the steps the lanes reproduce).
bool chainVectorsAvailable();

// Runs the chains over days from .. DayCount - 1 (1 <= from). Call only when
// chainVectorsAvailable().
void runChainLanes(ChainLanesInput<8>& lanes, int from);
void runChainLanes(ChainLanesInput<16>& lanes, int from);

} // namespace sv
