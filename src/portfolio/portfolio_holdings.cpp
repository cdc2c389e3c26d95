/*
 * Appends a holding to the portfolio grid from a row of the price store, and finds a holding again
 * by its name slot.
 */
#include "portfolio_holdings.h"

#include "store/packed.h"

#include <utility>

namespace sv {

int addPortfolioShare(PortfolioGrid& grid, const PriceStore& store, int share,
                      std::string purchaseDate) {
    const int row = grid.appendHolding();
    // The last day column holds the latest price.
    const PackedPrice latest = store.priceRows.at(static_cast<std::size_t>(share))[DayCount - 1];
    grid.setField(row, PortfolioField::NameOfShare, store.shareName(share));
    grid.setField(row, PortfolioField::PricePaid, packedPriceText(latest));
    grid.setField(row, PortfolioField::DateOfPurchase, std::move(purchaseDate));
    // A "0" parses as a number held, so the new row can be valued; a blank here would make the
    // valuation blank the computed cells.
    grid.setField(row, PortfolioField::NoHeld, "0");
    return row;
}

std::optional<int> firstHoldingOf(const PortfolioGrid& grid, std::string_view slot) {
    for (int row = 1; row <= grid.holdingCount(); ++row)
        if (grid.cell(0, row) == slot) return row;
    return std::nullopt;
}

} // namespace sv
