#pragma once

#include "portfolio_grid.h"

#include <functional>
#include <string>
#include <vector>

namespace sv {

// One text of the printed portfolio, at a position in the printer's device units measured
// from the top-left of the printable area of its page.
struct PrintedText {
    int page = 0;
    int x = 0;
    int y = 0;
    std::string text; // Windows-1252
    int pointSize = 10;
    bool underline = false;
};

// What the layout needs from the printer: text widths in its fonts, in device units.
struct PrintMetrics {
    std::function<int(const std::string& text, int pointSize, bool underline)> width;
    int lineHeight = 0; // height of "W" in the 14-point underlined title font
    int pageWidth = 0;
    int pageHeight = 0;
};

// Returns the print job's title: Portfolio "NAME" on DATE.
std::string portfolioPrintTitle(const std::string& name, const std::string& date);

// Lays the grid out as printed pages: the title centred at the top of the first page, the
// column titles at 250 on every page, and one line per holding from 350 on, each cell 30
// units plus its column title's width after the one before it, so the cells drift 5 units
// per column to the right of their titles. A page is begun only for a holding that no
// longer fits, never for nothing.
// A total line, when given, stands one line below the last holding at the left edge.
std::vector<PrintedText> portfolioPrintout(const PortfolioGrid& grid, const std::string& title,
                                           const PrintMetrics& metrics,
                                           const std::string& total = {});

// Returns the right edge of the widest printed line: where the texts end, in device units.
int printoutRightEdge(const std::vector<PrintedText>& texts, const PrintMetrics& metrics);

} // namespace sv
