#pragma once

#include "average_settings.h"
#include "store/scope.h"

#include <vector>

namespace sv {

// The filters of the crossover lists, as ticked on the Averages page.
struct CrossoverFilters {
    bool recentCrossing = true; // keep only shares whose averages crossed in the last m days
    int crossingDays = 1;       // m; clamped to 1..DayCount when the stop day is formed
    bool rising = false;        // Above: keep only shares whose two averages both rise
    bool falling = false;       // Below: keep only shares whose two averages both fall
};

// Rows of live shares by the relation of their two averages on the last day, in store order.
struct CrossoverRows {
    std::vector<int> above; // lower (shorter) average strictly above the upper one
    std::vector<int> below; // every other case, equality included
};

// Returns DayCount without the crossing filter, else DayCount - m: the scans compare the
// relations of the days DayCount - 2 down to stopDay - 1 with that of the last day.
int crossoverStopDay(const CrossoverFilters& filters);

// The scans over the live shares in scope whose upper window begins on a priced day; they
// require 1 <= averageDays1 < averageDays2 < DayCount. The crossing search never reads before
// day 0: a depth that would (beyond the spin edits' limits) is cut where the days run out.
CrossoverRows simpleAveragePopulate(const PriceStore& store, const ScopeSettings& scope,
                                    const AverageSettings& averages,
                                    const CrossoverFilters& filters, int stopDay);
CrossoverRows exponentialAveragePopulate(const PriceStore& store, const ScopeSettings& scope,
                                         const AverageSettings& averages,
                                         const CrossoverFilters& filters, int stopDay);

// Returns both lists for the settings: the scan of their kind, or nothing when the two
// lengths are equal.
CrossoverRows populateUpDownRows(const PriceStore& store, const ScopeSettings& scope,
                                 const AverageSettings& averages, const CrossoverFilters& filters);

// Returns the settings for two spin edit values: the lengths in ascending order.
AverageSettings averageSettingsFrom(int days1, int days2, bool simpleAverages);

} // namespace sv
