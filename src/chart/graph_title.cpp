#include "graph_title.h"

#include "store/packed.h"

#include <cmath>

namespace sv {

namespace {

// Returns round(latest * 100 / before) - 100 as text with its sign, "0" when before is 0.
std::string changeText(float latest, float before) {
    long long change = 0;
    if (before != 0) {
        const long double ratio = static_cast<long double>(latest) * 100 / before;
        change = static_cast<long long>(std::nearbyint(ratio)) - 100;
    }
    return (change > 0 ? "+" : "") + std::to_string(change);
}

} // namespace

std::string graphTitle(const ChartSubject& subject) {
    if (subject.categoryAverage) {
        return subject.name + " (" +
               changeText(subject.average[DayCount - 1], subject.average[DayCount - 2]) + "%)";
    }
    // Shown in a label that takes "&" literally, so the name needs no escaping.
    const std::string name(trimmedName(subject.name));
    const PackedPrice latest = subject.prices[DayCount - 1];
    if (subject.delisted || latest == 0) return name + " (Delisted?)";
    const std::string change =
        changeText(unpackPrice(latest), unpackPrice(subject.prices[DayCount - 2]));
    return name + " (" + change + "% @ " + packedPriceText(latest) + "p)";
}

} // namespace sv
