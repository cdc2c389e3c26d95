#include "research_options.h"

#include "backtest/research/out_of_sample.h"

#include <charconv>
#include <cmath>

namespace sv::cli {

OptionSpec holdoutOption() {
    return {"holdout", "F",
            "also the out-of-sample check on the window's last fraction F, 0 < F < 1"};
}

std::optional<double> holdoutFrom(const Options& options) {
    const auto text = options.value("holdout");
    if (!text) return std::nullopt;
    double fraction = 0;
    const char* end = text->data() + text->size();
    // from_chars reads the point alone, never the locale's separator, and no plus sign or
    // blank, so "0,5" and " .5" are refused rather than half read.
    const auto [stop, error] = std::from_chars(text->data(), end, fraction);
    if (error != std::errc{} || stop != end || !std::isfinite(fraction) || !checkHoldout(fraction))
        throw UsageError("--holdout must be a fraction between 0 and 1, such as 0.25");
    return fraction;
}

void refuseWith(const Options& options, const std::string& option,
                std::initializer_list<const char*> others) {
    for (const char* other : others)
        if (options.given(other))
            throw UsageError("--" + option + " does not go with --" + std::string(other));
}

} // namespace sv::cli
