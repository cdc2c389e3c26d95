#include "valuation_texts.h"

#include "store/packed.h"

#include <cmath>

namespace sv {

namespace {

// Whole percentage change from `from` to `to`; `from` is not 0.
std::int64_t percentChange(float from, float to) {
    return roundHalfEven(static_cast<long double>(to) * 100 / from) - 100;
}

} // namespace

std::int64_t roundHalfEven(long double x) {
    return static_cast<std::int64_t>(std::nearbyint(x));
}

std::int64_t wholePounds(std::int32_t held, float pence) {
    return roundHalfEven(static_cast<long double>(held) * pence / 100);
}

std::string totalChangeText(float paid, float last) {
    const std::int64_t t = paid != 0 ? percentChange(paid, last) : 0;
    return (t > 0 ? "+" : "") + std::to_string(t);
}

std::optional<std::string> changeOnDayText(float prev, float last) {
    if (!(prev > 0)) return std::nullopt;
    const std::int64_t p = percentChange(prev, last);
    const float d = last - prev;
    // priceText writes no sign below one penny, so small falls need their "-" here.
    const char* secondSign = d >= 0 ? "+" : d > -1 ? "-" : "";
    return (p > 0 ? "+" : "") + std::to_string(p) + "% (" + secondSign + priceText(d) + "p)";
}

} // namespace sv
