#pragma once

#include "portfolio_grid.h"
#include "store/price_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// Appends a holding of store row `share` in the empty last row: its name slot, the latest
// stored price as Price Paid ("-" when there is none), the purchase date text given (today,
// in the user's short date form) and none held. Returns the new holding's row; its computed
// cells are left for the caller to value.
int addPortfolioShare(PortfolioGrid& grid, const PriceStore& store, int share,
                      std::string purchaseDate);

// Returns the first holding row whose name cell is exactly the nine-character slot.
std::optional<int> firstHoldingOf(const PortfolioGrid& grid, std::string_view slot);

} // namespace sv
