/*
 * Covers the steps around a grid: adding and removing shares from a price store, checking
 * portfolio names and building a demo portfolio. Holdings link back to the store by the padded
 * name in their first column, which is how the demo test finds each share's prices again. A packed
 * price of 0 stands for no price throughout.
 */
#include "portfolio/demo_portfolio.h"
#include "portfolio/portfolio_file.h"
#include "portfolio/portfolio_holdings.h"
#include "portfolio/portfolio_names.h"
#include "store/packed.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using F = PortfolioField;

TEST(PortfolioHoldings, AddedHoldingsTakeTheLatestPriceAndRemovingKeepsTheEmptyRowLast) {
    PriceStore store = testing::makeStore({"ACME", "BETA"});
    store.priceRows[1][DayCount - 1] = 0x800C; // 12 1/2p
    PortfolioGrid grid;
    // The rows become BETA, ACME, BETA. The return value is the new holding's row, and adding a
    // share twice gives a second holding instead of merging them.
    EXPECT_EQ(addPortfolioShare(grid, store, 1, "3/4/2024"), 1);
    EXPECT_EQ(addPortfolioShare(grid, store, 0, "-"), 2);
    EXPECT_EQ(addPortfolioShare(grid, store, 1, "-"), 3);
    EXPECT_EQ(grid.field(1, F::PricePaid), "12\xBD");
    EXPECT_EQ(grid.field(1, F::NoHeld), "0");
    EXPECT_EQ(grid.field(1, F::DateOfPurchase), "3/4/2024");
    store.priceRows[0][DayCount - 1] = 0;
    EXPECT_EQ(addPortfolioShare(grid, store, 0, "-"), 4);
    EXPECT_EQ(grid.field(4, F::PricePaid), "-") << "no latest price";

    EXPECT_EQ(firstHoldingOf(grid, "BETA     "), 1);
    EXPECT_EQ(firstHoldingOf(grid, "BETA"), std::nullopt) << "only whole slots match";
    // Later rows move up by one, so the BETA holding from row 3 is found in row 2, and five rows
    // remain: titles, three holdings and the blank.
    grid.removeHolding(1);
    EXPECT_EQ(firstHoldingOf(grid, "BETA     "), 2) << "the second holding of the share stays";
    EXPECT_EQ(grid.rowCount(), 5);
    for (const std::string& cell : grid.row(grid.lastRow()))
        EXPECT_EQ(cell, "");
    EXPECT_THROW(grid.removeHolding(grid.lastRow()), std::out_of_range);
}

TEST(PortfolioNames, RefusesNamesThatCannotNameItsOwnFiles) {
    // Spaces and hyphens inside a name are accepted, and so are UTF-8 bytes beyond ASCII.
    for (const char* good : {"Growth", "ISA 2026", "Pension-fund", "\xC3\xA9pargne"})
        EXPECT_TRUE(checkPortfolioName(good)) << good;
    // Windows drops trailing dots and spaces from file names, so "Growth." and "Growth" could end
    // up as one file. The reserved word is refused in either letter case.
    for (const char* bad : {"", " Growth", "Growth ", "a/b", "a\\b", "a:b", "a*", "a?", "\"a\"",
                            "<a>", "a|b", "a\tb", ".", "..", "Growth.", "stockvane", "StockVane"})
        EXPECT_FALSE(checkPortfolioName(bad)) << bad;
    EXPECT_TRUE(samePortfolioName("Growth", "gROWTH"));
    EXPECT_FALSE(samePortfolioName("Growth", "Growth2"));
}

TEST(DemoPortfolio, ADozenPricedLiveSharesBoughtAYearAgo) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("S" + std::to_string(i));
    PriceStore store = testing::makeStore(names, 4);
    // Each share gets its own price, at most 10 + 37 * 39 = 1453p, which stays below the quarter
    // bits of a packed price.
    for (int i = 0; i < 40; ++i)
        store.priceRows[static_cast<std::size_t>(i)].fill(static_cast<PackedPrice>(10 + 37 * i));
    store.priceRows[4].fill(0); // the first live share was never priced
    // The last market day is DayCount - 1, so this is 250 market days earlier, the day the demo
    // buys on.
    store.marketDates[DayCount - 251] = packDate(20, 3, 21);
    const PortfolioGrid grid = demoPortfolio(store, 12, {});
    ASSERT_EQ(grid.holdingCount(), 12);
    for (int row = 1; row <= grid.holdingCount(); ++row) {
        const int share = store.shareIndex(grid.cell(0, row));
        ASSERT_GE(share, store.delistedCount + 1);
        const PackedPrice paid = store.priceRows[static_cast<std::size_t>(share)][DayCount - 251];
        EXPECT_EQ(grid.field(row, F::PricePaid), packedPriceText(paid));
        EXPECT_EQ(grid.field(row, F::DateOfPurchase), "20/3/2021");
        // Number held times pence, divided by 100, gives the pounds spent on the holding.
        const double pounds = std::stoi(grid.field(row, F::NoHeld)) * unpackPrice(paid) / 100.0;
        EXPECT_GT(pounds, 900);
        EXPECT_LT(pounds, 4200);
    }
    EXPECT_TRUE(serialisePortfolio(grid));
    // With fewer shares than asked for, the demo holds what there is.
    EXPECT_EQ(demoPortfolio(testing::makeStore({"ONE", "TWO"}), 12, {}).holdingCount(), 2);
}

} // namespace
} // namespace sv
