#pragma once

#include "analysis/average_settings.h"
#include "store/price_store.h"

#include <string>

namespace sv {

// Returns the Av Pos text of a share's price row as of the last market day: "+" when the
// shorter average is strictly above the longer one, "-" otherwise (a share too young for
// exponential averages included), "n/a" when the two lengths are equal.
std::string averagePositionText(const PriceRow& row, const AverageSettings& settings);

} // namespace sv
