/*
 * Exercises the ways a portfolio grid is changed: text typed into a cell, sorting by a field, and
 * moving rows or columns. The grids come from holdings(), which numbers the share names, and
 * column() reads one field from top to bottom, so an order can be compared as a list of texts. Row
 * 0 holds the titles, the holdings start at row 1, and below them is an empty row that sorting and
 * row moves have to leave last and blank.
 */
#include "portfolio/portfolio_editing.h"
#include "portfolio/portfolio_moves.h"
#include "portfolio/portfolio_sort.h"

#include <gtest/gtest.h>

#include <vector>

namespace sv {
namespace {

using F = PortfolioField;

// A commit has three outcomes: a normalised text, a quiet refusal that leaves the cell alone, and
// a refusal with a reason. An unchanged or empty price is refused quietly, while "-5" comes back
// with a reason.
TEST(PortfolioEditing, TypedTextsCommitNormalisedOrComeBackWithAReason) {
    const struct {
        F field;
        // Prices are kept in quarters: 12.3 is 49.2 quarters and becomes 49 of them, 12 and a
        // quarter, while 0.1 is 0.4 of a quarter and leaves nothing. The largest price is 16383
        // and three quarters, so 16384 is refused.
        const char* typed;
        const char* previous;
        bool accepted;
        // Compared only for accepted rows; in the others it has no effect.
        const char* text;
        bool explained;
    } cases[] = {
        {F::PricePaid, "12.3", "10", true, "12\xBC", false},
        {F::PricePaid, "12,5", "10", true, "12\xBD", false}, // the locale's decimal point
        {F::PricePaid, " 7 ", "10", true, "7", false},
        {F::PricePaid, "0", "10", false, "", false},
        {F::PricePaid, "0.1", "10", false, "", false}, // rounds to nothing
        {F::PricePaid, "", "10", false, "", false},
        {F::PricePaid, "13\xBD", "10", true, "13\xBD", false},
        {F::PricePaid, "\xBE", "10", true, "\xBE", false},
        {F::PricePaid, "12\xBD", "12\xBD", false, "", false}, // unchanged
        {F::PricePaid, "10", "10", false, "10", false},
        {F::PricePaid, "-5", "10", false, "", true},
        {F::PricePaid, "16384", "10", false, "", true},
        {F::PricePaid, "16383.75", "10", true, "16383\xBE", false},
        {F::PricePaid, "12p", "10", false, "", true},
        {F::NoHeld, "250", "0", true, "250", false},
        {F::NoHeld, "+250", "0", true, "250", false},
        {F::NoHeld, "-40", "0", true, "-40", false},
        {F::NoHeld, "2.5", "0", false, "", true},
        {F::NoHeld, "3000000000", "0", false, "", true},
        {F::NoHeld, "", "0", false, "", true},
        {F::DateOfPurchase, "29/02/2004", "-", true, "29/2/2004", false},
        {F::DateOfPurchase, "-", "1/1/2000", true, "-", false},
        {F::DateOfPurchase, "30/2/2004", "-", false, "", true},
        {F::DateOfPurchase, "1/1/2078", "-", false, "", true},
        {F::PriceNow, "5", "4", false, "", false},
        {F::NameOfShare, "X", "ABC", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(fieldIndex(c.field)));
        const CellCommit commit = commitTypedCell(c.field, c.typed, c.previous, {}, ',');
        // The first test asks whether there is no error, the second whether there is a text to
        // store. Both must hold before the text is read below.
        EXPECT_EQ(commit && *commit, c.accepted);
        if (c.accepted && commit && *commit) {
            EXPECT_EQ(**commit, c.text);
        }
        EXPECT_EQ(!commit, c.explained) << commit.error();
    }
}

// A grid whose holdings carry their number in No. Held and the given texts in one field.
PortfolioGrid holdings(F field, const std::vector<const char*>& texts) {
    PortfolioGrid grid;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = grid.appendHolding();
        // Gives the names S0, S1 and so on, filled to nine characters for the first ten. It is set
        // before the field under test, so texts given for Name of Share replace it.
        grid.setField(row, F::NameOfShare, "S" + std::to_string(i) + "       ");
        grid.setField(row, field, texts[i]);
    }
    return grid;
}

std::vector<std::string> column(const PortfolioGrid& grid, F field) {
    std::vector<std::string> texts;
    for (int row = 1; row <= grid.holdingCount(); ++row)
        texts.push_back(grid.field(row, field));
    return texts;
}

// The Price Paid row follows the 16-bit form in which prices are stored, with the quarters in the
// top two bits: 10 and a half is 0x800A, or 32778, and so comes after 200. Cells with no value,
// "-" or blank, come first in the price, date and value rows.
TEST(PortfolioEditing, SortKeysFollowEachFieldsOrder) {
    const struct {
        F field;
        std::vector<const char*> texts;
        std::vector<std::string> ascending;
    } cases[] = {
        {F::PricePaid, {"200", "10\xBD", "-", "15"}, {"-", "15", "200", "10\xBD"}},
        {F::AvPos, {"+", "n/a", "-", "+"}, {"n/a", "-", "+", "+"}},
        {F::NameOfShare,
         {"beta     ", "ALPHA    ", "Gamma    "},
         {"ALPHA    ", "beta     ", "Gamma    "}},
        {F::ChangeOnDay,
         {"+5% (+3p)", "", "-1% (-1p)", "0% (+0p)"},
         {"", "-1% (-1p)", "0% (+0p)", "+5% (+3p)"}},
        {F::TotalChange, {"+10", "-12", "0", "+9"}, {"-12", "0", "+9", "+10"}},
        {F::DateOfPurchase,
         {"5/3/2004", "-", "1/12/1999", "29/2/2004"},
         {"-", "1/12/1999", "29/2/2004", "5/3/2004"}},
        {F::ValueNow, {"100", "", "20", "3"}, {"", "3", "20", "100"}},
        // Pound amounts beyond 32 bits still sort as the numbers they are.
        {F::ValuePaid,
         {"3000000000", "2147483647", "-5000000000", "9"},
         {"-5000000000", "9", "2147483647", "3000000000"}},
        {F::ValueNow, {"", "4294967296", "100"}, {"", "100", "4294967296"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldIndex(c.field));
        PortfolioGrid grid = holdings(c.field, c.texts);
        sortPortfolio(grid, c.field, false, {});
        EXPECT_EQ(column(grid, c.field), c.ascending);
        sortPortfolio(grid, c.field, true, {});
        EXPECT_EQ(column(grid, c.field),
                  std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
        // The empty row has to stay at the end in both directions, although a blank value sorts
        // before the others.
        for (const std::string& cell : grid.row(grid.lastRow()))
            EXPECT_EQ(cell, "");
    }
}

TEST(PortfolioEditing, EqualKeysKeepTheirOrderAscendingAndTakeTheLastFirstDescending) {
    PortfolioGrid grid = holdings(F::AvPos, {"-", "+", "+"});
    sortPortfolio(grid, F::AvPos, false, {});
    EXPECT_EQ(column(grid, F::NameOfShare),
              (std::vector<std::string>{"S0       ", "S1       ", "S2       "}));
    // Descending is the ascending order turned round as a whole, so S1 and S2, which are equal,
    // swap too. A stable sort with a reversed comparison would give S1, S2, S0 instead.
    sortPortfolio(grid, F::AvPos, true, {});
    EXPECT_EQ(column(grid, F::NameOfShare),
              (std::vector<std::string>{"S2       ", "S1       ", "S0       "}));
}

TEST(PortfolioEditing, ColumnMovesKeepAPermutationThatCarriesTheCells) {
    PortfolioGrid grid = holdings(F::NoHeld, {"5", "7"});
    movePortfolioColumn(grid, 7, 2); // No. Held to the third column
    // Entry f is the column of field f. Field 7 goes to column 2, and the fields that were in
    // columns 2 to 6 each move one to the right.
    EXPECT_EQ(grid.portfolioColumn(), (PortfolioColumnMap{0, 1, 3, 4, 5, 6, 7, 2, 8, 9}));
    EXPECT_EQ(grid.cell(2, 0), "No. Held");
    EXPECT_EQ(grid.cell(2, 2), "7");
    movePortfolioColumn(grid, 3, 9); // Total %Ch to the end
    // Column 3 now holds field 2, which goes to column 9; the fields in columns 4 to 9 each move
    // one to the left, and No. Held stays in column 2.
    EXPECT_EQ(grid.portfolioColumn(), (PortfolioColumnMap{0, 1, 9, 3, 4, 5, 6, 2, 7, 8}));
    EXPECT_EQ(grid.field(1, F::NoHeld), "5");
    EXPECT_TRUE(isValidColumnMap(grid.portfolioColumn()));
}

TEST(PortfolioEditing, RowMovesKeepTheEmptyRowLastAndThePendingEditOnItsHolding) {
    const struct {
        // The edit row follows its holding: moving row 1 to 3 lifts the holding in row 2 to row 1,
        // and the edit with it. A move onto row 5, the empty one, ends at row 4.
        int from, to, edit;
        std::vector<std::string> order;
        int editAfter;
    } cases[] = {
        {1, 3, 2, {"S1       ", "S2       ", "S0       ", "S3       "}, 1},
        {4, 1, 3, {"S3       ", "S0       ", "S1       ", "S2       "}, 4},
        {2, 5, 2, {"S0       ", "S2       ", "S3       ", "S1       "}, 4}, // onto the empty row
        {5, 1, 3, {"S0       ", "S1       ", "S2       ", "S3       "}, 3}, // the empty row
        {2, 2, 5, {"S0       ", "S1       ", "S2       ", "S3       "}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        PortfolioGrid grid = holdings(F::NoHeld, {"0", "1", "2", "3"});
        EXPECT_EQ(movePortfolioRow(grid, c.from, c.to, c.edit), c.editAfter);
        EXPECT_EQ(column(grid, F::NameOfShare), c.order);
        // One row of titles, four holdings and the empty row.
        EXPECT_EQ(grid.rowCount(), 6);
        for (const std::string& cell : grid.row(grid.lastRow()))
            EXPECT_EQ(cell, "");
    }
}

} // namespace
} // namespace sv
