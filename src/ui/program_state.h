#pragma once

#include "analysis/average_settings.h"
#include "store/price_store.h"
#include "store/scope.h"

#include <string>
#include <vector>

namespace sv {

// The program-wide data that the document owns for the whole run: the price store, the
// scope, the average settings, the selected share and the unsaved-work flags.
struct ProgramState {
    PriceStore store;
    ScopeSettings scope;
    AverageSettings averages;
    std::vector<int> rowsInScope;   // store rows in scope, in row order
    DailyAverage categoryAverage{}; // mean price of rowsInScope per day
    std::string selectedShareName;  // a NameWidth slot, or the category-average name
    int selectedShare = 0;          // store row of selectedShareName (0 when in no slot)
    bool pricesModified = false;    // the store differs from what stockvane.dat holds
    bool portfolioModified = false;
};

} // namespace sv
