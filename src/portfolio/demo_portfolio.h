#pragma once

#include "portfolio_grid.h"
#include "portfolio_text.h"
#include "store/price_store.h"

namespace sv {

// Returns a portfolio of up to `holdings` live shares spread evenly over the store, each
// bought about a year ago (250 market days) for between 1,000 and 3,750 pounds at that
// day's price, so that a new user sees gains and losses at once. Shares without a price on
// the day of purchase or the latest day are passed over. Computed cells are left blank.
PortfolioGrid demoPortfolio(const PriceStore& store, int holdings, ShortDateFormat format);

} // namespace sv
