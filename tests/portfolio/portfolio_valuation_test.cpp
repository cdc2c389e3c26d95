/*
 * Values holdings against a price store and checks the texts written back into the grid.
 * updatePortfolioColumns() handles one row: it finds the share by name, reads the price paid and
 * number held, and fills in the calculated fields. updatePortfolioGrid() does so for the whole
 * grid and returns the total line. The fixture supplies the store, a grid with rearranged columns
 * and average settings, and tests then replace prices and add holdings before updating.
 */
#include "portfolio/portfolio_valuation.h"

#include "store/packed.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

using F = PortfolioField;

// The cast cuts off anything finer than a quarter, so pass multiples of 0.25: 12.75 becomes 51
// quarters.
PackedPrice pence(double p) {
    return packQuarters(static_cast<long>(p * 4));
}

// Sets the last prices of a store row, oldest first, ending on the last market day.
void setLastPrices(PriceStore& store, int share, const std::vector<double>& prices) {
    // Two prices fill days DayCount - 2 and DayCount - 1, and earlier days keep what they had. The
    // list must not be longer than DayCount.
    PriceRow& row = store.priceRows[static_cast<std::size_t>(share)];
    int day = DayCount - static_cast<int>(prices.size());
    for (double p : prices)
        row[static_cast<std::size_t>(day++)] = pence(p);
}

// Three shares priced 1p, 2p and 3p on every day; a grid with every field moved off its
// own column so that only the column map can find a cell.
struct Valuation : ::testing::Test {
    PriceStore store = testing::makeStore({"AAA", "BBB", "CCC"});
    PortfolioGrid grid;
    // Averages over 3 and 5 days; true selects simple averages, false exponential ones.
    AverageSettings settings{3, 5, true};

    Valuation() {
        // Field 1 goes to column 9 and field 9 to column 1. Entry 0 keeps its initial 0, since the
        // grid refuses a map that moves the name.
        PortfolioColumnMap map{};
        for (int f = 1; f < PortfolioFieldCount; ++f)
            map[static_cast<std::size_t>(f)] = PortfolioFieldCount - f;
        grid.setPortfolioColumn(map);
    }

    // Appends a holding and returns its row, which stays valid as later holdings go in below it.
    // The name is padded with nameSlot() because lookups compare whole slots.
    int hold(const std::string& name, const std::string& paid, const std::string& held) {
        const int row = grid.appendHolding();
        grid.setField(row, F::NameOfShare, nameSlot(name));
        grid.setField(row, F::PricePaid, paid);
        grid.setField(row, F::DateOfPurchase, "1/2/2003");
        grid.setField(row, F::NoHeld, held);
        return row;
    }

    std::string cell(int row, F field) const { return grid.field(row, field); }
};

TEST_F(Valuation, ValuesAHoldingAtTheLatestPrices) {
    setLastPrices(store, 1, {100, 110});
    const int row = hold("BBB", "100", "1000");
    ASSERT_TRUE(updatePortfolioColumns(grid, row, store, settings));

    // 1000 shares at 100p are 1000 pounds and at 110p 1100 pounds, hence +10 percent. The 3-day
    // average, (2 + 100 + 110) / 3, is above the 5-day 216 / 5, hence the plus.
    EXPECT_EQ(cell(row, F::ValuePaid), "1000");
    EXPECT_EQ(cell(row, F::ValueNow), "1100");
    EXPECT_EQ(cell(row, F::TotalChange), "+10");
    EXPECT_EQ(cell(row, F::PriceNow), "110");
    EXPECT_EQ(cell(row, F::ChangeOnDay), "+10% (+10p)");
    EXPECT_EQ(cell(row, F::AvPos), "+");
    EXPECT_EQ(grid.cell(0, row), nameSlot("BBB"));
    EXPECT_EQ(cell(row, F::DateOfPurchase), "1/2/2003");
}

TEST_F(Valuation, ReadsQuarterPricesAndRoundsPoundsToEven) {
    setLastPrices(store, 0, {12.5, 12.75});
    const int row = hold("AAA", "12\xBD", "250");
    updatePortfolioColumns(grid, row, store, settings);
    EXPECT_EQ(cell(row, F::ValuePaid), "31"); // 31.25
    EXPECT_EQ(cell(row, F::ValueNow), "32");  // 31.875
    EXPECT_EQ(cell(row, F::PriceNow), "12\xBE");
    // A rise of 0.25 on 12.5 is 2 percent. The quarter sign stands alone, with no 0 before it.
    EXPECT_EQ(cell(row, F::ChangeOnDay), "+2% (+\xBCp)");
}

TEST_F(Valuation, MissingPricesValueAtNothingAndBlankTheStaleDayChange) {
    setLastPrices(store, 2, {0, 0});
    const int row = hold("CCC", "100", "10");
    // Put in beforehand to prove that the update clears the old text. A percentage on a previous
    // price of 0 would mean dividing by zero.
    grid.setField(row, F::ChangeOnDay, "0% (+0p)");
    updatePortfolioColumns(grid, row, store, settings);
    EXPECT_EQ(cell(row, F::ChangeOnDay), "") << "no price the day before: no day change";
    EXPECT_EQ(cell(row, F::PriceNow), "0");
    EXPECT_EQ(cell(row, F::ValueNow), "0");
    EXPECT_EQ(cell(row, F::TotalChange), "-100");

    // A dash reads as a price of 0, so nothing was paid and the total change is given as 0 instead
    // of being divided by it.
    const int unpaid = hold("BBB", "-", "10");
    updatePortfolioColumns(grid, unpaid, store, settings);
    EXPECT_EQ(cell(unpaid, F::TotalChange), "0");
    EXPECT_EQ(cell(unpaid, F::ValuePaid), "0");
}

TEST_F(Valuation, AveragePositionFollowsTheSettings) {
    setLastPrices(store, 0, {10, 10, 10, 12, 12}); // simple 3 and 5 days: 34/3 above 54/5
    // Wipes the fixture's 2p history. This must come before setLastPrices(), or it would erase the
    // five prices as well.
    store.priceRows[1].fill(0);
    setLastPrices(store, 1, {11, 12, 13, 14, 15}); // rising, but priced on 5 days only
    for (int day = 0; day < DayCount; ++day)
        store.priceRows[2][static_cast<std::size_t>(day)] = pence(10 + day);
    const int flat = hold("AAA", "10", "1");
    const int young = hold("BBB", "10", "1");
    const int rising = hold("CCC", "10", "1");

    // Expected signs by holding. Two equal periods can't be compared, hence n/a with either kind
    // of average. Over 1 and 2 days the flat share averages 12 both times, which gives a minus,
    // while the young one has 15 against 14.5.
    const struct {
        AverageSettings settings;
        const char* flat;
        const char* young;
        const char* rising;
    } cases[] = {
        {{3, 5, true}, "+", "+", "+"},
        {{5, 5, true}, "n/a", "n/a", "n/a"},
        {{5, 5, false}, "n/a", "n/a", "n/a"},
        {{3, 5, false}, "+", "-", "+"}, // too young for exponential averages: 0 and 0
        {{1, 2, true}, "-", "+", "+"},  // equal averages count as below
    };
    for (const auto& c : cases) {
        // The same rows are valued again for each case, so the sign from the case before must be
        // overwritten.
        updatePortfolioGrid(grid, store, c.settings);
        EXPECT_EQ(cell(flat, F::AvPos), c.flat) << c.settings.averageDays1;
        EXPECT_EQ(cell(young, F::AvPos), c.young) << c.settings.averageDays1;
        EXPECT_EQ(cell(rising, F::AvPos), c.rising) << c.settings.averageDays1;
    }
}

TEST_F(Valuation, AShareGoneFromTheStoreIsNeverValuedWithAnothersPrices) {
    setLastPrices(store, 0, {100, 100});
    const int held = hold("AAA", "100", "1000");
    const int gone = hold("ZZZ", "50", "400");
    // Leftovers from an earlier valuation, which must not survive once the share can't be found.
    grid.setField(gone, F::ValueNow, "999");
    grid.setField(gone, F::ChangeOnDay, "+1% (+1p)");

    // The 200 pounds paid for ZZZ are left out of the sum too. Counting them would turn 0% profit
    // into a loss of about 17%.
    EXPECT_EQ(updatePortfolioGrid(grid, store, settings), "Total value: \xA3"
                                                          "1000 (0% profit)");
    EXPECT_TRUE(updatePortfolioColumns(grid, held, store, settings));
    EXPECT_FALSE(updatePortfolioColumns(grid, gone, store, settings));
    // These are the calculated fields. The name, price paid and number held are the user's own
    // entries and stay, as checked below.
    for (F f : {F::ChangeOnDay, F::TotalChange, F::AvPos, F::PriceNow, F::ValuePaid, F::ValueNow})
        EXPECT_EQ(cell(gone, f), "") << fieldIndex(f);
    EXPECT_EQ(grid.cell(0, gone), nameSlot("ZZZ"));
    EXPECT_EQ(cell(gone, F::PricePaid), "50");
    EXPECT_EQ(cell(gone, F::NoHeld), "400");
}

TEST_F(Valuation, ANumberHeldThatIsNotWholeCountsAsNothingAndSparesTheOtherRows) {
    setLastPrices(store, 0, {90, 90});
    const int good = hold("AAA", "100", "1000");
    const int bad = hold("BBB", "100", "1.5");
    // The bad row adds nothing to either side: 900 now against 1000 paid. Counting its purchase
    // price would deepen the loss.
    EXPECT_EQ(updatePortfolioGrid(grid, store, settings), "Total value: \xA3"
                                                          "900 (10% loss)");
    EXPECT_EQ(cell(good, F::ValueNow), "900");
    EXPECT_EQ(cell(bad, F::ValueNow), "");
    EXPECT_EQ(cell(bad, F::NoHeld), "1.5");
}

TEST_F(Valuation, TotalSumsEveryHoldingAndAnEmptyPortfolioIsNothing) {
    // With nothing paid there is nothing to divide by, and the result reads 0% profit.
    EXPECT_EQ(updatePortfolioGrid(grid, store, settings), "Total value: \xA3"
                                                          "0 (0% profit)");

    setLastPrices(store, 0, {100, 110});
    setLastPrices(store, 1, {50, 40});
    hold("AAA", "100", "500");
    hold("BBB", "50", "1000");
    // Now 550 + 400 against 500 + 500 paid.
    EXPECT_EQ(updatePortfolioGrid(grid, store, settings), "Total value: \xA3"
                                                          "950 (5% loss)");
}

} // namespace
} // namespace sv
