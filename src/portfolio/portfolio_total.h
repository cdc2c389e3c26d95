#pragma once

#include "portfolio_grid.h"

#include <cstdint>
#include <string>

namespace sv {

// Returns the total caption of whole pounds now held and paid: "Total value: \xA3" and
// nowSum, then the whole percentage gain as "(10% profit)" or "(10% loss)"; 0% when
// nothing was paid.
std::string portfolioTotalText(std::int64_t nowSum, std::int64_t paidSum);

// Returns the total caption of the grid's Value Now and Value Paid cells; a blank or
// non-numeric cell counts as nothing.
std::string updatePortfolioTotal(const PortfolioGrid& grid);

} // namespace sv
