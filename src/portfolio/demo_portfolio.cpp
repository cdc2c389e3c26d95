#include "demo_portfolio.h"

#include "store/packed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sv {

namespace {

constexpr int PurchaseDay = DayCount - 1 - 250;

bool pricedThen(const PriceRow& prices) {
    return prices[PurchaseDay] != 0 && prices[DayCount - 1] != 0;
}

// A round number of shares worth about `pounds` at the price.
int sharesFor(int pounds, PackedPrice price) {
    const double shares = pounds * 100.0 / unpackPrice(price);
    const double step = shares >= 1000 ? 100 : shares >= 100 ? 10 : 1;
    return static_cast<int>(std::max(1.0, std::round(shares / step) * step));
}

} // namespace

PortfolioGrid demoPortfolio(const PriceStore& store, int holdings, ShortDateFormat format) {
    PortfolioGrid grid;
    const int live = store.liveCount();
    if (live <= 0 || holdings <= 0) return grid;
    const DateParts bought = unpackDate(store.marketDates[PurchaseDay]);
    const std::string text =
        dateText(bought.day, bought.month, MarketYearBase + bought.yearField, format);
    // A store without a real date on that day gives holdings without one.
    const std::string date = parseDateText(text, format) ? text : std::string("-");
    // One share from each of `holdings` equal slices of the live rows: the first priced one.
    const int slices = std::min(holdings, live);
    for (int slice = 0; slice < slices; ++slice) {
        int share = store.delistedCount + slice * live / slices;
        const int end = store.delistedCount + (slice + 1) * live / slices;
        while (share < end && !pricedThen(store.priceRows[static_cast<std::size_t>(share)]))
            ++share;
        if (share == end) continue;
        const PriceRow& prices = store.priceRows[static_cast<std::size_t>(share)];
        const int row = grid.appendHolding();
        grid.setField(row, PortfolioField::NameOfShare, store.shareName(share));
        grid.setField(row, PortfolioField::PricePaid, packedPriceText(prices[PurchaseDay]));
        grid.setField(row, PortfolioField::DateOfPurchase, date);
        const int pounds = 1000 + 250 * (row % 12);
        grid.setField(row, PortfolioField::NoHeld,
                      std::to_string(sharesFor(pounds, prices[PurchaseDay])));
    }
    return grid;
}

} // namespace sv
