#pragma once

#include "portfolio_grid.h"

#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Returns the export text of a Price Now or Price Paid cell: its price in pence as the
// shortest plain decimal with a '.' ("12.5", "12.25", "100"), "0" for "-" or a blank cell.
// A point is used whatever the locale, so a comma never splits the column.
std::string exportPriceText(std::string_view cell);

// Returns the export lines of the grid, Windows-1252, without line ends: the titles of row 0
// and then one line per holding, each the ten cells in grid-column order joined by ",",
// unquoted. Holding cells are taken as shown (names keep their trailing blanks) except
// Price Now and Price Paid, which are written by exportPriceText. The empty last row is not
// written, so an empty portfolio gives the titles line alone.
std::vector<std::string> portfolioExportLines(const PortfolioGrid& grid);

// Returns the bytes of the export file: every export line followed by CR LF.
std::vector<unsigned char> portfolioExportBytes(const PortfolioGrid& grid);

} // namespace sv
