/*
 * Builds the comma-separated export in two steps: portfolioExportLines joins the cells of each
 * row, and portfolioExportBytes adds the line ends. The cells' bytes are copied without
 * conversion.
 */
#include "portfolio_export.h"

#include "portfolio_text.h"
#include "store/packed.h"

#include <charconv>

namespace sv {

std::string exportPriceText(std::string_view cell) {
    // A cell holds at most 16383.75 pence: seven digits and a point fit with room to spare.
    char text[32];
    // Without a precision, to_chars gives the shortest digits that read back as the same value;
    // the fixed format keeps exponents out.
    const auto end = std::to_chars(text, text + sizeof text, unpackPrice(parsePriceText(cell)),
                                   std::chars_format::fixed)
                         .ptr;
    return std::string(text, end);
}

std::vector<std::string> portfolioExportLines(const PortfolioGrid& grid) {
    const PortfolioColumnMap& map = grid.portfolioColumn();
    // The map gives the column in which each price is shown now, as the columns can be rearranged.
    const int priceNow = map[fieldIndex(PortfolioField::PriceNow)];
    const int pricePaid = map[fieldIndex(PortfolioField::PricePaid)];
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(grid.holdingCount()) + 1);
    for (int row = 0; row <= grid.holdingCount(); ++row) {
        std::string line;
        for (int column = 0; column < PortfolioFieldCount; ++column) {
            if (column > 0) line += ',';
            const std::string& cell = grid.cell(column, row);
            // Row 0 is left out because its cells in these columns are titles, which the price
            // conversion would replace with a number.
            line += row > 0 && (column == priceNow || column == pricePaid) ? exportPriceText(cell)
                                                                           : cell;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<unsigned char> portfolioExportBytes(const PortfolioGrid& grid) {
    std::vector<unsigned char> bytes;
    for (const std::string& line : portfolioExportLines(grid)) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

} // namespace sv
