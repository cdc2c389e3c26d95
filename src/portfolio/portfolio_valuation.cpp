/*
 * Fills the computed cells of portfolio rows from the price store. A row's name cell is looked up
 * to find its share, and the stored cells for price paid and number held are combined with the
 * share's last two days of prices. One entry point values a single row and leaves the total to its
 * caller; the other values every holding and returns the new total caption.
 */
#include "portfolio_valuation.h"

#include "average_position.h"
#include "held_share.h"
#include "portfolio_text.h"
#include "portfolio_total.h"
#include "store/packed.h"
#include "text/whole_number.h"
#include "valuation_texts.h"

#include <climits>
#include <optional>

namespace sv {

namespace {

using F = PortfolioField;

// The field table tells which cells are computed; the stored ones, such as the name and price
// paid, are the holding's own data and stay as they are.
void blankComputedCells(PortfolioGrid& grid, int row) {
    for (int f = 0; f < PortfolioFieldCount; ++f)
        if (!portfolioFields[static_cast<std::size_t>(f)].stored)
            grid.setField(row, static_cast<F>(f), "");
}

bool valueRow(PortfolioGrid& grid, int row, const PriceStore& store, std::optional<int> share,
              const AverageSettings& settings) {
    const std::optional<int> held = parseWholeNumber(grid.field(row, F::NoHeld), INT_MIN, INT_MAX);
    // Both are needed: without a share there are no prices, and without a readable number held
    // there is no amount. A held number of 0 is readable and is valued.
    if (!share || !held) {
        // A share gone from the store is never valued with another's prices; blank counts 0.
        blankComputedCells(grid, row);
        return false;
    }

    const PriceRow& prices = store.priceRows[static_cast<std::size_t>(*share)];
    // The price paid is read back from its cell text, so an edit to that cell takes effect at the
    // next valuation.
    const float paid = unpackPrice(parsePriceText(grid.field(row, F::PricePaid)));
    const float last = unpackPrice(prices[DayCount - 1]);
    const float prev = unpackPrice(prices[DayCount - 2]);

    grid.setField(row, F::ValuePaid, std::to_string(wholePounds(*held, paid)));
    grid.setField(row, F::ValueNow, std::to_string(wholePounds(*held, last)));
    grid.setField(row, F::PriceNow, priceText(last));
    grid.setField(row, F::TotalChange, totalChangeText(paid, last));
    // Every cell is valued afresh: a day change from before an update must not stand
    // beside the new prices when the day before has none.
    grid.setField(row, F::ChangeOnDay, changeOnDayText(prev, last).value_or(""));
    grid.setField(row, F::AvPos, averagePositionText(prices, settings));
    return true;
}

} // namespace

// Returns false when the row could not be valued and its computed cells were blanked.
bool updatePortfolioColumns(PortfolioGrid& grid, int row, const PriceStore& store,
                            const AverageSettings& settings) {
    return valueRow(grid, row, store, heldShareRow(store, grid.cell(0, row)), settings);
}

std::string updatePortfolioGrid(PortfolioGrid& grid, const PriceStore& store,
                                const AverageSettings& settings) {
    // The lookup is built once from the store and serves every row of this pass.
    const HeldShares shares(store);
    for (int row = grid.holdingCount(); row >= 1; --row)
        valueRow(grid, row, store, shares.rowOf(grid.cell(0, row)), settings);
    // The total reads the value cells just written, so it must come after the loop.
    return updatePortfolioTotal(grid);
}

} // namespace sv
