#pragma once

#include "portfolio_grid.h"
#include "portfolio_text.h"

#include <string_view>

namespace sv {

// True when cell text a sorts before b in ascending order of the field: names ignoring case,
// Change on Day by its percentage, Total %Ch and the amounts as whole numbers, Av Pos as
// "n/a", "-", "+", prices in packed order (a quarter sorts after every whole-penny price),
// dates in calendar order with "-" first. A blank or unreadable cell sorts before every
// readable one.
bool isCellLower(PortfolioField field, std::string_view a, std::string_view b,
                 ShortDateFormat format);

// Sorts the holdings by the field with a selection sort: ascending keeps the first of equal
// keys first, descending takes the last of them first.
void sortPortfolio(PortfolioGrid& grid, PortfolioField field, bool descending,
                   ShortDateFormat format);

} // namespace sv
