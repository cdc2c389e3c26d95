#pragma once

#include "portfolio_grid.h"

namespace sv {

// Moves the column shown at grid column `from` to `to` (both 1..9), as dragging its title
// does: the columns between shift by one and the column map follows, so the new order is
// saved with the portfolio.
void movePortfolioColumn(PortfolioGrid& grid, int from, int to);

// Moves the row at `from` to `to` (both 1..last row), as dragging its name cell does, and
// returns where the row `editRow` (a pending edit, or the last row for none) is now. A holding
// dropped on the empty last row becomes the last holding; dragging the empty last row
// changes nothing. The empty last row stays last and blank.
int movePortfolioRow(PortfolioGrid& grid, int from, int to, int editRow);

} // namespace sv
