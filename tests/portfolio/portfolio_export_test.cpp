/*
 * Checks the comma-separated export of a portfolio: a line of titles, then a line for each
 * holding, with the fields in the grid's current column order. Prices change from quarter
 * characters to decimal pence on the way, while name padding and the pound signs stay. The byte
 * form is the same lines with CR LF endings.
 */
#include "portfolio/portfolio_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

using F = PortfolioField;

TEST(PortfolioExport, PricesArePlainPenceWithAPoint) {
    // A price that is not set, shown as "-" or left blank, exports as 0, and a fraction without
    // whole pence gets a leading zero.
    const struct {
        const char* cell;
        const char* text;
    } cases[] = {
        {"12\xBD", "12.5"}, {"12\xBC", "12.25"},       {"13\xBE", "13.75"},
        {"100", "100"},     {"\xBD", "0.5"},           {"-", "0"},
        {"", "0"},          {"16383\xBE", "16383.75"}, {"10000", "10000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportPriceText(c.cell), c.text) << c.cell;
}

// One holding whose every cell is set, in a grid whose column map moved No. Held to column 2
// and Total %Ch to column 7, so the export has to follow the map, titles included.
PortfolioGrid movedGrid() {
    PortfolioGrid grid;
    // Entry f is the column of field f, so fields 2 and 7 change places. The cells below are set
    // by field and need no change for it.
    grid.setPortfolioColumn({0, 1, 7, 3, 4, 5, 6, 2, 8, 9});
    const int row = grid.appendHolding();
    const std::pair<F, const char*> cells[] = {
        {F::NameOfShare, "ABC      "},   {F::ChangeOnDay, "+10% (+1\xBCp)"},
        {F::TotalChange, "+10"},         {F::AvPos, "+"},
        {F::PriceNow, "13\xBE"},         {F::PricePaid, "12\xBD"},
        {F::DateOfPurchase, "5/3/2004"}, {F::NoHeld, "1000"},
        {F::ValuePaid, "125"},           {F::ValueNow, "138"},
    };
    for (const auto& [field, text] : cells)
        grid.setField(row, field, text);
    return grid;
}

TEST(PortfolioExport, LinesFollowTheColumnMapAndKeepTheNamesBlanks) {
    const std::vector<std::string> expected = {
        "Name of Share,Change on Day,No. Held,Av Pos,Price Now,Price Paid,Date of Purchase,"
        "Total %Ch,Value Paid \xA3,Value Now \xA3",
        "ABC      ,+10% (+1\xBCp),1000,+,13.75,12.5,5/3/2004,+10,125,138",
    };
    EXPECT_EQ(portfolioExportLines(movedGrid()), expected);
}

TEST(PortfolioExport, AnEmptyPortfolioGivesTheTitlesAlone) {
    const std::vector<std::string> expected = {
        "Name of Share,Change on Day,Total %Ch,Av Pos,Price Now,Price Paid,Date of Purchase,"
        "No. Held,Value Paid \xA3,Value Now \xA3"};
    EXPECT_EQ(portfolioExportLines(PortfolioGrid()), expected);
}

TEST(PortfolioExport, FileBytesEndEveryLineWithCrLf) {
    const PortfolioGrid grid = movedGrid();
    std::string expected;
    // The last line gets its CR LF too. The lines come from the function tested above, so only the
    // joining is checked here.
    for (const std::string& line : portfolioExportLines(grid))
        expected += line + "\r\n";
    const std::vector<unsigned char> bytes = portfolioExportBytes(grid);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

} // namespace
} // namespace sv
