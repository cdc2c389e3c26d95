/*
 * Computes the simple and exponential averages of a price row at the last day and steps them back
 * one day at a time without summing each window again. The result of one step is the input of the
 * next, so the steps must go down day by day from the last day. No state is kept here; the caller
 * carries the sums or averages along.
 */
#include "moving_averages.h"

#include "average_steps.h"
#include "exponential_run.h"

#include <cstdint>
#include <cstring>

namespace sv {

using namespace steps;

// Beta must not be 0. With average 12, x 14 and both factors 0.5 the result is (12 - 7) / 0.5 =
// 10, and the forward step 10 + 4 * 0.5 gives 12 again.
float averageDayBefore(float average, float x, float alpha, float beta) {
    return static_cast<float>((Extended(average) - Extended(x) * Extended(alpha)) / Extended(beta));
}

SmoothingFactors smoothingFactors(int n1, int n2) {
    SmoothingFactors f;
    f.alpha1 = static_cast<float>(Extended(2) / Extended(n1 + 1));
    f.alpha2 = static_cast<float>(Extended(2) / Extended(n2 + 1));
    f.beta1 = static_cast<float>(Extended(1) - Extended(f.alpha1));
    f.beta2 = static_cast<float>(Extended(1) - Extended(f.alpha2));
    return f;
}

SimpleSums lastSimpleSums(const PriceRow& row, int n1, int n2) {
    constexpr int last = DayCount - 1;
    SimpleSums sums;
    for (int d = last; d > last - n1; --d)
        sums.s1 = addRounded(sums.s1, price(row, d));
    sums.s2 = sums.s1;
    for (int d = last - n1; d > last - n2; --d)
        sums.s2 = addRounded(sums.s2, price(row, d));
    return sums;
}

SimpleSums simpleSumsDayBack(const PriceRow& row, int e, int n1, int n2, SimpleSums sums) {
    // Both windows end on day e, so they lose the same price. With e = 10 and n1 = 3, days 8 to 10
    // become days 7 to 9; e must be at least n2 so that the entering day exists.
    const Extended leaving = price(row, e);
    sums.s1 = static_cast<float>((Extended(price(row, e - n1)) + Extended(sums.s1)) - leaving);
    sums.s2 = static_cast<float>((Extended(price(row, e - n2)) + Extended(sums.s2)) - leaving);
    return sums;
}

bool simpleAbove(SimpleSums sums, int n1, int n2) {
    // Equal averages, such as 30 / 3 and 50 / 5, do not count as above.
    return !(Extended(sums.s2) / Extended(n2) >= Extended(sums.s1) / Extended(n1));
}

int firstPricedDay(const PriceRow& row) {
    // Four cells to a 64-bit word while they are all empty: shares listed late have hundreds.
    int day = 0;
    for (std::uint64_t cells = 0; day + 4 <= DayCount; day += 4) {
        std::memcpy(&cells, row.data() + day, sizeof cells);
        if (cells != 0) break;
    }
    // Finds the priced cell inside the group that stopped the loop above, and covers the last days
    // when fewer than four remain.
    while (day < DayCount && row[static_cast<size_t>(day)] == 0)
        ++day;
    return day;
}

bool lastExponentialAverages(const PriceRow& row, int n1, int n2, const SmoothingFactors& factors,
                             float& e1, float& e2) {
    e1 = e2 = 0;
    const int first = firstPricedDay(row);
    // With n2 = 5 at least six days must run from first; a row without prices has first = DayCount
    // and ends here too.
    if (first + n2 >= DayCount) return false;
    SeededAverages seeded = seedAverages(row, first, n1, n2, factors);
    runAverages(row, seeded, DayCount, factors);
    e1 = seeded.averages.e1;
    e2 = seeded.averages.e2;
    return true;
}

ExponentialPair exponentialDayBack(const PriceRow& row, int e, int n1,
                                   const SmoothingFactors& factors, ExponentialPair averages) {
    // Here beta1 is 0, so inverting would divide by zero. The upper average must be computed
    // before e1 is overwritten, because it needs the price of day e.
    if (n1 <= 1) {
        // The lower average is the price itself; it stands in for the price of day e.
        averages.e2 = averageDayBefore(averages.e2, averages.e1, factors.alpha2, factors.beta2);
        averages.e1 = price(row, e - 1);
        return averages;
    }
    const float x = price(row, e);
    averages.e1 = averageDayBefore(averages.e1, x, factors.alpha1, factors.beta1);
    averages.e2 = averageDayBefore(averages.e2, x, factors.alpha2, factors.beta2);
    return averages;
}

} // namespace sv
