/*
 * Sorts shares into two lists, by whether their shorter moving average lies above or below the
 * longer one on the last day. Each share passes the scope test, then the direction filters, then
 * the search for a recent crossing, which steps the averages back day by day. The simple and
 * exponential scans follow the same course but differ in arithmetic, and populateUpDownRows picks
 * one from the settings.
 */
#include "crossovers.h"

#include "average_direction.h"
#include "exponential_lanes.h"
#include "moving_averages.h"

#include <algorithm>

namespace sv {

namespace {

constexpr int LastDay = DayCount - 1;

// Days the crossing search steps back from the last day: m, or 0 without the filter.
int crossingSteps(int stopDay, int n2) {
    // The cap keeps the n2-day window inside the row: the furthest step back ends on day n2 - 1,
    // whose window begins on day 0. n2 must not exceed DayCount, or the clamp's bounds would be
    // reversed.
    return std::clamp(DayCount - stopDay, 0, DayCount - n2);
}

bool candidate(const PriceRow& row, const ScopeSettings& scope, int n2) {
    // This cell is the first day of the n2-day window ending on the last day; a zero there means
    // that the longer average lacks a full run of prices.
    return inScope(row, scope) && row[static_cast<size_t>(DayCount - n2)] != 0;
}

// The direction filters; the upper average is examined only when the lower one passes.
template <typename Lower, typename Upper>
bool keptByDirection(bool above, const CrossoverFilters& filters, Lower lowerRising,
                     Upper upperRising) {
    // Each filter touches only its own side: rising tests the rows above, falling those below, and
    // a row whose side has no filter is kept. Both averages must agree.
    if (above && filters.rising) return lowerRising() && upperRising();
    if (!above && filters.falling) return !lowerRising() && !upperRising();
    return true;
}

void file(CrossoverRows& rows, int row, bool above) {
    (above ? rows.above : rows.below).push_back(row);
}

bool simpleCrossed(const PriceRow& row, int n1, int n2, SimpleSums sums, bool above, int steps) {
    // Each pass moves the sums from day e to day e - 1 and compares the side with the last day's.
    // With steps = 2 the two days before the last are examined.
    for (int e = LastDay; e > LastDay - steps; --e) {
        sums = simpleSumsDayBack(row, e, n1, n2, sums);
        if (simpleAbove(sums, n1, n2) != above) return true;
    }
    return false;
}

bool exponentialCrossed(const PriceRow& row, int n1, const SmoothingFactors& factors,
                        ExponentialPair averages, bool above, int steps) {
    for (int e = LastDay; e > LastDay - steps; --e) {
        averages = exponentialDayBack(row, e, n1, factors, averages);
        if (exponentialAbove(averages) != above) return true;
    }
    return false;
}

} // namespace

int crossoverStopDay(const CrossoverFilters& filters) {
    if (!filters.recentCrossing) return DayCount;
    // A setting of 0 or less counts as one day, so the filter, once on, looks back at least one
    // step when n2 leaves room. DayCount itself stands for no search.
    return DayCount - std::clamp(filters.crossingDays, 1, DayCount);
}

CrossoverRows simpleAveragePopulate(const PriceStore& store, const ScopeSettings& scope,
                                    const AverageSettings& averages,
                                    const CrossoverFilters& filters, int stopDay) {
    const int n1 = averages.averageDays1;
    const int n2 = averages.averageDays2;
    const int steps = crossingSteps(stopDay, n2);
    CrossoverRows rows;
    // Rows below delistedCount are passed over. Going upwards leaves each result list in ascending
    // row order.
    for (int i = store.delistedCount; i < store.shareCount(); ++i) {
        const PriceRow& row = store.priceRows[static_cast<size_t>(i)];
        if (!candidate(row, scope, n2)) continue;
        const SimpleSums sums = lastSimpleSums(row, n1, n2);
        const bool above = simpleAbove(sums, n1, n2);
        if (!keptByDirection(
                above, filters, [&] { return simpleAverageRising(row, n1); },
                [&] { return simpleAverageRising(row, n2); }))
            continue;
        // With the crossing filter on, a share that stayed on one side throughout the searched
        // days is dropped.
        if (steps > 0 && !simpleCrossed(row, n1, n2, sums, above, steps)) continue;
        file(rows, i, above);
    }
    return rows;
}

CrossoverRows exponentialAveragePopulate(const PriceStore& store, const ScopeSettings& scope,
                                         const AverageSettings& averages,
                                         const CrossoverFilters& filters, int stopDay) {
    const int n1 = averages.averageDays1;
    const int n2 = averages.averageDays2;
    const SmoothingFactors factors = smoothingFactors(n1, n2);
    const int steps = crossingSteps(stopDay, n2);
    std::vector<int> candidates;
    // Candidates are gathered first because their averages are computed in one call; entry c of
    // the result belongs to candidates[c].
    for (int i = store.delistedCount; i < store.shareCount(); ++i)
        if (candidate(store.priceRows[static_cast<size_t>(i)], scope, n2)) candidates.push_back(i);
    const auto lastAverages = lastExponentialAveragesOf(store, candidates, n1, n2, factors);

    CrossoverRows rows;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        // An entry without a value has no pair of averages to compare, so the share goes in
        // neither list.
        if (!lastAverages[c]) continue;
        const PriceRow& row = store.priceRows[static_cast<size_t>(candidates[c])];
        const ExponentialPair last = *lastAverages[c];
        const bool above = exponentialAbove(last);
        // Each average was seeded on the day its first n prices from the first price end.
        const auto lowerRising = [&] {
            // At length 1 the smoothing factor 2 / (n + 1) is 1 and the previous average drops out
            // of the recurrence, so it cannot be inverted; the prices are compared directly.
            if (n1 <= 1) return lastPriceRising(row);
            // The last argument is the seeding day, where stepping back must end: a first price on
            // day 40 and a length of 28 give day 67.
            return exponentialAverageRising(row, last.e1, factors.alpha1, factors.beta1,
                                            firstPricedDay(row) + n1 - 1);
        };
        // Needs no case for length 1, since n2 is greater than n1 and so at least 2 when n1 is 1
        // or more.
        const auto upperRising = [&] {
            return exponentialAverageRising(row, last.e2, factors.alpha2, factors.beta2,
                                            firstPricedDay(row) + n2 - 1);
        };
        if (!keptByDirection(above, filters, lowerRising, upperRising)) continue;
        if (steps > 0 && !exponentialCrossed(row, n1, factors, last, above, steps)) continue;
        file(rows, candidates[c], above);
    }
    return rows;
}

CrossoverRows populateUpDownRows(const PriceStore& store, const ScopeSettings& scope,
                                 const AverageSettings& averages, const CrossoverFilters& filters) {
    // Equal lengths give two empty lists, and so do reversed ones, which averageSettingsFrom puts
    // in order beforehand.
    if (averages.averageDays1 >= averages.averageDays2) return {};
    const int stopDay = crossoverStopDay(filters);
    return averages.simpleAverages
               ? simpleAveragePopulate(store, scope, averages, filters, stopDay)
               : exponentialAveragePopulate(store, scope, averages, filters, stopDay);
}

AverageSettings averageSettingsFrom(int days1, int days2, bool simpleAverages) {
    // Lengths 87 and 28 become 28 and 87; equal lengths pass through unchanged.
    if (days2 < days1) std::swap(days1, days2);
    return {days1, days2, simpleAverages};
}

} // namespace sv
