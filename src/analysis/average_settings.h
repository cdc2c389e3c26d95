#pragma once

namespace sv {

// The two moving-average lengths shared by the crossover lists, the graph and the
// backtester, with their kind. averageDays1 <= averageDays2 always; equal lengths mean
// there is nothing to compare.
struct AverageSettings {
    int averageDays1 = 28;
    int averageDays2 = 87;
    bool simpleAverages = true;
};

} // namespace sv
