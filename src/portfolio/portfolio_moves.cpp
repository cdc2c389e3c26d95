/*
 * Reorders a portfolio grid by one column or one holding; whatever lies between the old and new
 * place shifts by one to close the gap.
 */
#include "portfolio_moves.h"

#include <algorithm>

namespace sv {

void movePortfolioColumn(PortfolioGrid& grid, int from, int to) {
    PortfolioColumnMap map = grid.portfolioColumn();
    for (int& column : map) {
        if (column == from)
            column = to;
        else if (to < from && column >= to && column < from)
            ++column;
        else if (from < to && column > from && column <= to)
            --column;
    }
    grid.setPortfolioColumn(map);
}

int movePortfolioRow(PortfolioGrid& grid, int from, int to, int editRow) {
    const int last = grid.lastRow();
    if (from == last || from == to) return editRow;
    // The last row is the empty one, so a drop there is clamped: with last = 5, a drop on 5 lands
    // on 4.
    to = std::min(to, last - 1);
    grid.moveHolding(from, to);
    if (editRow == from) return to;
    // An edit row between the two places shifts with its holding: moving 4 to 2 takes an edit on 3
    // to 4.
    if (to < from && editRow >= to && editRow < from) return editRow + 1;
    if (from < to && editRow > from && editRow <= to) return editRow - 1;
    return editRow;
}

} // namespace sv
