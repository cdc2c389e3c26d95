/*
 * Lays out portfolios as a flat list of positioned texts and checks their order, pages and
 * coordinates. The list runs title, ten headings, then ten cells a holding, with an optional total
 * line last, so tests on a single page can index it directly. Made-up metrics replace a real
 * printer and make each expected position simple arithmetic. Pages count from 0.
 */
#include "portfolio/portfolio_moves.h"
#include "portfolio/portfolio_printout.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using F = PortfolioField;

// Every character 10 units wide at 10 points (underlined or not), 14 at 14 points.
PrintMetrics fixedMetrics(int pageHeight) {
    // The width callback ignores the underline flag, so underlining can't shift an expected
    // position.
    PrintMetrics metrics;
    metrics.width = [](const std::string& text, int size, bool) {
        return static_cast<int>(text.size()) * size;
    };
    metrics.lineHeight = 40;
    metrics.pageWidth = 1000;
    metrics.pageHeight = pageHeight;
    return metrics;
}

// Fills in just the name and the number held. The other cells stay empty but still take an entry
// in the printout, which keeps ten entries to a holding.
PortfolioGrid holdingsNamed(std::initializer_list<const char*> names) {
    PortfolioGrid grid;
    for (const char* name : names) {
        const int row = grid.appendHolding();
        grid.setField(row, F::NameOfShare, name);
        grid.setField(row, F::NoHeld, "7");
    }
    return grid;
}

TEST(PortfolioPrintout, TitleHeadingsAndCellsStandWhereThePrintedPageWantsThem) {
    const PortfolioGrid grid = holdingsNamed({"ABC      "});
    const std::vector<PrintedText> out =
        portfolioPrintout(grid, "Portfolio \"P\" on 1/2/2026", fixedMetrics(2000));
    ASSERT_EQ(out.size(), 1u + 10 + 10);
    // The title has 25 characters at 14 points, so it is 350 wide and starts at 325.
    EXPECT_EQ(out[0].x, (1000 - 25 * 14) / 2);
    EXPECT_EQ(out[0].y, 100);
    EXPECT_TRUE(out[0].underline);
    EXPECT_EQ(out[0].pointSize, 14);
    // Headings step by their width + 25, cells by their column title's width + 30.
    EXPECT_EQ(out[1].x, 50);
    // "Name of Share" has 13 characters, hence 130: the second heading starts at 205 and the cell
    // below it at 210.
    EXPECT_EQ(out[2].x, 50 + 130 + 25);
    EXPECT_EQ(out[2].y, 250);
    EXPECT_EQ(out[11].text, "ABC      ");
    EXPECT_EQ(out[11].y, 350);
    EXPECT_EQ(out[12].x, 50 + 130 + 30);
    EXPECT_EQ(out[20].x - out[10].x, 9 * 5) << "cells drift 5 units a column";
    EXPECT_FALSE(out[11].underline);
}

TEST(PortfolioPrintout, ALongPortfolioGoesOnWithHeadingsAndNeverEndsOnAnEmptyPage) {
    // 350 and 390 fit a 500-unit page; the third holding needs a second page.
    const PortfolioGrid grid = holdingsNamed({"A", "B", "C", "D"});
    const std::vector<PrintedText> out = portfolioPrintout(grid, "T", fixedMetrics(500));
    std::vector<std::tuple<int, int, std::string>> names;
    int headingsOnPage1 = 0;
    for (const PrintedText& text : out) {
        // The first column starts at x 50 and the holdings at y 350, so this picks out the names
        // and skips the headings at 250.
        if (text.x == 50 && text.y >= 350) names.emplace_back(text.page, text.y, text.text);
        if (text.page == 1 && text.y == 250) ++headingsOnPage1;
        EXPECT_FALSE(text.page == 1 && text.y == 100) << "the title is printed once";
    }
    EXPECT_EQ(names, (std::vector<std::tuple<int, int, std::string>>{
                         {0, 350, "A"}, {0, 390, "B"}, {1, 350, "C"}, {1, 390, "D"}}));
    EXPECT_EQ(headingsOnPage1, 10);
    // Four holdings exactly fill two pages. Breaking the page after a full one, rather than before
    // the next holding, would leave a third page with headings alone.
    EXPECT_EQ(out.back().page, 1);

    const std::vector<PrintedText> empty =
        portfolioPrintout(PortfolioGrid{}, "T", fixedMetrics(500));
    // The grid's blank last row is not printed.
    EXPECT_EQ(empty.size(), 11u) << "the title and the headings";
}

TEST(PortfolioPrintout, TheTotalLineStandsALineUnderTheHoldingsOrHeadsTheNextPage) {
    // On the tall page the holdings stand at 350 and 390, 430 stays blank and the total goes to
    // 470. On the short page 390 is the last line that fits, so the total moves to the next page.
    const struct {
        int pageHeight;
        int page;
        int y;
    } cases[] = {{2000, 0, 350 + 2 * 40 + 40}, {500, 1, 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageHeight);
        // The literal is split because a hex escape takes in all hex digits after it: "\xA37"
        // would be read as one oversized character.
        const std::vector<PrintedText> out =
            portfolioPrintout(holdingsNamed({"A", "B"}), "T", fixedMetrics(c.pageHeight),
                              "Total value: \xA3"
                              "7");
        const PrintedText& total = out.back();
        EXPECT_EQ(total.text, "Total value: \xA3"
                              "7");
        EXPECT_EQ(total.page, c.page);
        EXPECT_EQ(total.x, 50);
        EXPECT_EQ(total.y, c.y);
        EXPECT_FALSE(total.underline);
        // Each text ends at its x plus its width: "Total value: £7" is 15 characters of 10.
        EXPECT_GE(printoutRightEdge(out, fixedMetrics(c.pageHeight)), 50 + 150);
    }
}

TEST(PortfolioPrintout, AMovedColumnPrintsInItsNewPlace) {
    PortfolioGrid grid = holdingsNamed({"A"});
    movePortfolioColumn(grid, 7, 2);
    const std::vector<PrintedText> out = portfolioPrintout(grid, "T", fixedMetrics(2000));
    EXPECT_EQ(out[3].text, "No. Held");
    // Entry 11 is the first cell, so 11 + 2 is column 2. The "7" is the number held set by
    // holdingsNamed(), not the old column.
    EXPECT_EQ(out[11 + 2].text, "7");
    EXPECT_EQ(portfolioPrintTitle("Growth", "1/2/2026"), "Portfolio \"Growth\" on 1/2/2026");
}

} // namespace
} // namespace sv
