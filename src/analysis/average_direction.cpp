/*
 * Decides whether an average was last rising by walking back from the latest day to its most
 * recent change, without computing the whole series.
 */
#include "average_direction.h"

#include "store/packed.h"

namespace sv {

bool simpleAverageRising(const PriceRow& row, int n) {
    for (int k = DayCount - 1; k >= n; --k) {
        const PackedPrice now = row[static_cast<size_t>(k)];
        // Neighbouring n-day sums differ only by the price that enters and the one that leaves, so
        // comparing these two cells gives the direction without a sum.
        const PackedPrice before = row[static_cast<size_t>(k - n)];
        if (now != before) return unpackPrice(now) > unpackPrice(before);
    }
    return false;
}

bool exponentialAverageRising(const PriceRow& row, float last, float alpha, float beta,
                              int seedDay) {
    float value = last;
    for (int j = DayCount - 1; j > seedDay; --j) {
        const float x = unpackPrice(row[static_cast<size_t>(j)]);
        const float before = averageDayBefore(value, x, alpha, beta);
        if (before != value) return value > before;
        value = before;
    }
    return false;
}

bool lastPriceRising(const PriceRow& row) {
    return simpleAverageRising(row, 1);
}

} // namespace sv
