/*
 * Checks a column map: ten entries within 0..9 and no repeat leave no column unused, so that
 * proves a permutation.
 */
#include "portfolio_field.h"

namespace sv {

bool isValidColumnMap(const PortfolioColumnMap& map) {
    if (map[0] != 0) return false;
    std::array<bool, PortfolioFieldCount> seen{};
    for (int column : map) {
        if (column < 0 || column >= PortfolioFieldCount || seen[static_cast<std::size_t>(column)])
            return false;
        seen[static_cast<std::size_t>(column)] = true;
    }
    return true;
}

} // namespace sv
