#pragma once

#include "portfolio_field.h"

#include <array>
#include <string>
#include <vector>

namespace sv {

// One grid row: ten cell texts in grid-column order, Windows-1252 bytes.
using PortfolioRow = std::array<std::string, PortfolioFieldCount>;

// The in-memory model of the loaded portfolio, laid out as the grid shows it. Row 0 holds
// the titles, rows 1..n the holdings in the user's order, and one blank row always follows
// them (the empty last row, never a holding), so rowCount() is n + 2. portfolioColumn() is
// always a permutation of 0..9 with the name in column 0. Cells of a field are reached
// through the map; only the name is read from column 0 directly.
class PortfolioGrid {
  public:
    // An empty portfolio: titles, the empty last row and the identity column map.
    PortfolioGrid();

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int holdingCount() const { return rowCount() - 2; }
    // Index of the empty last row.
    int lastRow() const { return rowCount() - 1; }

    const PortfolioRow& row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    const std::string& cell(int column, int row) const;
    const std::string& field(int row, PortfolioField field) const;

    // Writes the cell of a field in a holding row (1..n); other rows keep the grid's
    // invariants and are refused with std::out_of_range.
    void setField(int row, PortfolioField field, std::string text);

    const PortfolioColumnMap& portfolioColumn() const { return portfolioColumn_; }

    // Shows the fields in the columns of the map, every cell moving with its field. Returns
    // false and changes nothing when the map is not a valid one.
    bool setPortfolioColumn(const PortfolioColumnMap& map);

    // Turns the empty last row into a holding with blank cells, appends a new empty last row
    // and returns the new holding's row.
    int appendHolding();

    // Removes holding row `row` (1..n): the rows below it move up one, the empty last row
    // staying last. Refuses other rows with std::out_of_range.
    void removeHolding(int row);

    // Moves holding `from` to position `to` (both 1..n); the holdings between shift by one.
    void moveHolding(int from, int to);
    // Exchanges two holdings (1..n).
    void swapHoldings(int a, int b);

  private:
    std::size_t checkedHolding(int row) const;

    std::vector<PortfolioRow> rows_;
    PortfolioColumnMap portfolioColumn_;
};

} // namespace sv
