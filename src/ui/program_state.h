#pragma once

#include "analysis/average_settings.h"
#include "store/price_store.h"
#include "store/scope.h"

#include <string>

namespace sv {

// The program-wide state that the main window owns for the whole run and lends to the
// pages: the price store, the scope, the average settings and the selected share.
struct ProgramState {
    PriceStore store;
    ScopeSettings scope;
    AverageSettings averages;
    DailyAverage categoryAverage{};
    std::string selectedShareName; // a NameWidth slot, or the category-average name
    int selectedShare = 0;         // store row of selectedShareName (0 when in no slot)
    bool pricesModified = false; // the store differs from what stockvane.dat holds
    bool portfolioModified = false;
};

} // namespace sv
