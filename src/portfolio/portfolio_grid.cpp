/*
 * Keeps the portfolio's rows and the map from fields to columns in step. Field access goes through
 * the map, and the methods that change or move single holdings go through checkedHolding, which
 * shuts out the title row and the blank last row.
 */
#include "portfolio_grid.h"

#include <algorithm>
#include <stdexcept>

namespace sv {

namespace {

PortfolioRow titleRow(const PortfolioColumnMap& map) {
    PortfolioRow titles;
    for (int f = 0; f < PortfolioFieldCount; ++f)
        titles[static_cast<std::size_t>(map[static_cast<std::size_t>(f)])] =
            std::string(portfolioFields[static_cast<std::size_t>(f)].title);
    return titles;
}

std::size_t columnOf(const PortfolioColumnMap& map, PortfolioField field) {
    return static_cast<std::size_t>(map[static_cast<std::size_t>(fieldIndex(field))]);
}

} // namespace

PortfolioGrid::PortfolioGrid() : portfolioColumn_(identityColumnMap()) {
    rows_.push_back(titleRow(portfolioColumn_));
    rows_.emplace_back();
}

const std::string& PortfolioGrid::cell(int column, int row) const {
    return this->row(row).at(static_cast<std::size_t>(column));
}

const std::string& PortfolioGrid::field(int row, PortfolioField field) const {
    return this->row(row)[columnOf(portfolioColumn_, field)];
}

void PortfolioGrid::setField(int row, PortfolioField field, std::string text) {
    rows_[checkedHolding(row)][columnOf(portfolioColumn_, field)] = std::move(text);
}

bool PortfolioGrid::setPortfolioColumn(const PortfolioColumnMap& map) {
    if (!isValidColumnMap(map)) return false;
    // The title and blank rows are rearranged too. If field 5 stood in column 5 and map[5] is 2,
    // its text moves from column 5 to column 2.
    for (PortfolioRow& cells : rows_) {
        PortfolioRow moved;
        for (std::size_t f = 0; f < map.size(); ++f)
            moved[static_cast<std::size_t>(map[f])] =
                std::move(cells[static_cast<std::size_t>(portfolioColumn_[f])]);
        cells = std::move(moved);
    }
    // The old map is replaced only now, because the loop above needs it to find each field's cell.
    portfolioColumn_ = map;
    return true;
}

int PortfolioGrid::appendHolding() {
    rows_.emplace_back();
    // The former blank row is now the holding: a new grid grows from 2 rows to 3 and 1 is
    // returned.
    return holdingCount();
}

void PortfolioGrid::removeHolding(int row) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(checkedHolding(row)));
}

void PortfolioGrid::moveHolding(int from, int to) {
    const auto at = [this](int row) {
        return rows_.begin() + static_cast<std::ptrdiff_t>(checkedHolding(row));
    };
    // Moving 1 to 3 turns A B C into B C A, and moving 3 to 1 gives C A B. The end of the rotated
    // range may be the blank last row, which is excluded and so stays put. Equal positions do
    // nothing and are not range-checked.
    if (from < to)
        std::rotate(at(from), at(from) + 1, at(to) + 1);
    else if (to < from)
        std::rotate(at(to), at(from), at(from) + 1);
}

void PortfolioGrid::swapHoldings(int a, int b) {
    std::swap(rows_[checkedHolding(a)], rows_[checkedHolding(b)]);
}

std::size_t PortfolioGrid::checkedHolding(int row) const {
    if (row < 1 || row > holdingCount())
        throw std::out_of_range("Portfolio row " + std::to_string(row) + " is not a holding");
    return static_cast<std::size_t>(row);
}

} // namespace sv
