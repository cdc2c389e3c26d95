/*
 * Chooses simple or exponential averages by the settings and reduces their comparison to a sign.
 */
#include "average_position.h"

#include "analysis/moving_averages.h"

namespace sv {

std::string averagePositionText(const PriceRow& row, const AverageSettings& settings) {
    const int n1 = settings.averageDays1;
    const int n2 = settings.averageDays2;
    // A first length longer than the second gives "n/a" too, so the code below can rely on n1 <
    // n2.
    if (n1 >= n2) return "n/a";
    bool above = false;
    if (settings.simpleAverages) {
        above = simpleAbove(lastSimpleSums(row, n1, n2), n1, n2);
    } else {
        // Too few prices leave both averages 0, which reads as below.
        float e1 = 0;
        float e2 = 0;
        lastExponentialAverages(row, n1, n2, smoothingFactors(n1, n2), e1, e2);
        above = exponentialAbove({e1, e2});
    }
    return above ? "+" : "-";
}

} // namespace sv
