#pragma once

#include "analysis/average_settings.h"
#include "portfolio_grid.h"
#include "store/price_store.h"

#include <string>

namespace sv {

// Revalues holding row `row` (1..n) of the grid against the latest two market days of the
// store and the average settings: Change on Day, Total %Ch, Av Pos, Price Now, Value Paid
// and Value Now, each written through the grid's column map. Change on Day is left as it was
// when the day before has no price. A row whose share is not in the store, or whose No. Held
// is not a whole number, keeps its stored fields with blank computed cells and returns false.
bool updatePortfolioColumns(PortfolioGrid& grid, int row, const PriceStore& store,
                            const AverageSettings& settings);

// Revalues every holding from the last row up to row 1 and returns the new total caption.
std::string updatePortfolioGrid(PortfolioGrid& grid, const PriceStore& store,
                                const AverageSettings& settings);

} // namespace sv
