/*
 * Seeds a row's two averages with simple means, brings both to the same day, and then steps them
 * together, so that a run can stop at one day and resume from there.
 */
#include "exponential_run.h"

#include "average_steps.h"

#include <algorithm>

namespace sv {

using namespace steps;

SimpleSeeds simpleSeeds(const PriceRow& row, int first, int n1, int n2) {
    float s1 = 0;
    for (int d = first; d < first + n1; ++d)
        s1 = addRounded(s1, price(row, d));
    // Needs n1 <= n2: a larger n1 would leave more than n2 prices in a sum divided by n2.
    float s2 = s1;
    for (int d = first + n1; d < first + n2; ++d)
        s2 = addRounded(s2, price(row, d));
    return {quotient(s1, n1), quotient(s2, n2)};
}

SeededAverages seedAverages(const PriceRow& row, int first, int n1, int n2,
                            const SmoothingFactors& factors) {
    SeededAverages seeded;
    seeded.next = first + n2;
    const SimpleSeeds seeds = simpleSeeds(row, first, std::max(n1, 1), n2);
    if (n1 <= 1) {
        seeded.lowerIsPrice = true;
        seeded.averages = {price(row, DayCount - 1), seeds.e2};
        return seeded;
    }
    float e1 = seeds.e1;
    // Catches up with the longer seed: with first 0, n1 5 and n2 20, e1 steps through days 5 to 19
    // and `next` is 20.
    for (int d = first + n1; d < first + n2; ++d)
        e1 = recurrence(e1, price(row, d), factors.alpha1);
    seeded.averages = {e1, seeds.e2};
    return seeded;
}

void runAverages(const PriceRow& row, SeededAverages& s, int until,
                 const SmoothingFactors& factors) {
    // Locals rather than members, so each step rounds through a register.
    float e1 = s.averages.e1;
    float e2 = s.averages.e2;
    for (int d = s.next; d < until; ++d) {
        const Extended x = extendedPrice(row, d);
        if (!s.lowerIsPrice) e1 = recurrence(e1, x, factors.alpha1);
        e2 = recurrence(e2, x, factors.alpha2);
    }
    s.averages = {e1, e2};
    // An `until` before `next` runs no step, and must not move `next` back, or days would be
    // applied twice.
    s.next = std::max(s.next, until);
}

} // namespace sv
