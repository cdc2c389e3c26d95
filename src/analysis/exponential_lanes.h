#pragma once

#include "moving_averages.h"

#include <optional>
#include <vector>

namespace sv {

// Returns lastExponentialAverages of each of the store's rows, nothing for a row too short;
// bit for bit the same, computed several rows side by side so that their steps overlap.
std::vector<std::optional<ExponentialPair>>
lastExponentialAveragesOf(const PriceStore& store, const std::vector<int>& rows, int n1, int n2,
                          const SmoothingFactors& factors);

// Which arithmetic lastExponentialAveragesOf runs on: double vector lanes with the long double
// step where they could differ (the default, where the processor has AVX2), or long double
// steps alone, so that tests can hold both to the same bits.
enum class ExponentialUnit { Widest, Plain };
void setExponentialUnit(ExponentialUnit unit);

} // namespace sv
