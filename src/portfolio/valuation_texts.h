#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sv {

// The texts of a holding's computed cells. Prices are pence as unpackPrice gives them;
// products and quotients are formed in long double from these float inputs and rounded to
// the nearest whole number, an exact half going to the even one.

// Returns x rounded to the nearest whole number, halves to even.
std::int64_t roundHalfEven(long double x);

// Returns whole pounds of `held` shares at `pence` each.
std::int64_t wholePounds(std::int32_t held, float pence);

// Returns the Total %Ch text, the whole percentage change from the price paid to the latest
// price without a "%": "+10", "0", "-100"; "0" when nothing was paid.
std::string totalChangeText(float paid, float last);

// Returns the Change on Day text from the day before's price to the latest ("+5% (+5p)",
// "0% (-\xBDp)"), or nothing when the day before has no price.
std::optional<std::string> changeOnDayText(float prev, float last);

} // namespace sv
