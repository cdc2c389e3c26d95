/*
 * Checks the text grid behind a portfolio: titles in row 0, holdings from row 1 and one blank row
 * at the end. Each test builds its own grid and writes through setField(), which addresses a
 * field, then reads back through cell(), which addresses a screen column. The column map links the
 * two, so swapping its entries must move titles and values together.
 */
#include "portfolio/portfolio_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sv {
namespace {

using F = PortfolioField;

TEST(PortfolioGrid, EmptyPortfolioIsTitlesAndOneBlankRow) {
    const PortfolioGrid grid;
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.holdingCount(), 0);
    EXPECT_EQ(grid.portfolioColumn(), identityColumnMap());
    EXPECT_EQ(grid.cell(0, 0), "Name of Share");
    EXPECT_EQ(grid.cell(8, 0), "Value Paid \xA3");
    for (const std::string& cell : grid.row(grid.lastRow()))
        EXPECT_EQ(cell, "");
}

TEST(PortfolioGrid, HoldingsGoBeforeTheEmptyLastRowAndOnlyThemCanBeWritten) {
    PortfolioGrid grid;
    EXPECT_EQ(grid.appendHolding(), 1);
    // Written before the second append, to show that a new row goes in ahead of the blank one
    // without disturbing row 1.
    grid.setField(1, F::NoHeld, "10");
    EXPECT_EQ(grid.appendHolding(), 2);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.field(1, F::NoHeld), "10");
    for (const std::string& cell : grid.row(grid.lastRow()))
        EXPECT_EQ(cell, "");
    EXPECT_THROW(grid.setField(0, F::NoHeld, "x"), std::out_of_range);
    EXPECT_THROW(grid.setField(grid.lastRow(), F::NoHeld, "x"), std::out_of_range);
}

TEST(PortfolioGrid, ColumnMapMovesCellsAndTitlesWithTheirFields) {
    PortfolioGrid grid;
    const int row = grid.appendHolding();
    grid.setField(row, F::NameOfShare, "ABC      ");
    grid.setField(row, F::NoHeld, "250");
    grid.setField(row, F::PricePaid, "12\xBD");

    PortfolioColumnMap map = identityColumnMap();
    // ChangeOnDay starts in column 1 and ValueNow in column 9, so the swaps send NoHeld to 1 and
    // PricePaid to 9.
    std::swap(map[fieldIndex(F::NoHeld)], map[fieldIndex(F::ChangeOnDay)]);
    std::swap(map[fieldIndex(F::PricePaid)], map[fieldIndex(F::ValueNow)]);
    ASSERT_TRUE(grid.setPortfolioColumn(map));

    EXPECT_EQ(grid.cell(1, row), "250");
    EXPECT_EQ(grid.cell(1, 0), "No. Held");
    EXPECT_EQ(grid.cell(9, row), "12\xBD");
    EXPECT_EQ(grid.cell(9, 0), "Price Paid");
    EXPECT_EQ(grid.cell(0, row), "ABC      ");
    EXPECT_EQ(grid.field(row, F::NoHeld), "250");
    EXPECT_EQ(grid.field(0, F::ValueNow), "Value Now \xA3");
}

TEST(PortfolioGrid, RefusesMapsThatAreNotPermutationsWithTheNameFirst) {
    PortfolioGrid grid;
    PortfolioColumnMap nameMoved = identityColumnMap();
    std::swap(nameMoved[0], nameMoved[1]);
    PortfolioColumnMap repeated = identityColumnMap();
    // Column 8 now occurs twice and column 9 not at all.
    repeated[9] = 8;
    PortfolioColumnMap outOfRange = identityColumnMap();
    outOfRange[9] = 10;
    for (const PortfolioColumnMap& map : {nameMoved, repeated, outOfRange}) {
        EXPECT_FALSE(grid.setPortfolioColumn(map));
        EXPECT_EQ(grid.portfolioColumn(), identityColumnMap());
        EXPECT_EQ(grid.cell(1, 0), "Change on Day");
    }
}

} // namespace
} // namespace sv
