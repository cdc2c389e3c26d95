/*
 * Lays a portfolio grid out as a list of positioned texts, page by page, without drawing anything
 * itself. The title and column titles come first, then the holdings line by line, then the
 * optional total, with a new page and repeated column titles whenever the next line would run into
 * the bottom margin. Text widths come from the metrics given, so the same metrics must serve for
 * the layout and for measuring its right edge.
 */
#include "portfolio_printout.h"

#include <algorithm>

namespace sv {

namespace {

constexpr int TitleTop = 100;
constexpr int HeadingsTop = 250;
constexpr int FirstLineTop = 350;
constexpr int LeftEdge = 50;
constexpr int BottomMargin = 100;

void printHeadings(std::vector<PrintedText>& out, const PortfolioGrid& grid, int page,
                   const PrintMetrics& metrics) {
    int x = LeftEdge;
    for (int column = 0; column < PortfolioFieldCount; ++column) {
        const std::string& title = grid.cell(column, 0);
        out.push_back({page, x, HeadingsTop, title, 10, true});
        x += metrics.width(title, 10, true) + 25;
    }
}

} // namespace

std::string portfolioPrintTitle(const std::string& name, const std::string& date) {
    return "Portfolio \"" + name + "\" on " + date;
}

std::vector<PrintedText> portfolioPrintout(const PortfolioGrid& grid, const std::string& title,
                                           const PrintMetrics& metrics, const std::string& total) {
    std::vector<PrintedText> out;
    const int titleX = (metrics.pageWidth - metrics.width(title, 14, true)) / 2;
    out.push_back({0, titleX, TitleTop, title, 14, true});
    int page = 0;
    printHeadings(out, grid, page, metrics);
    int y = FirstLineTop;
    for (int row = 1; row <= grid.holdingCount(); ++row) {
        // The first holding stays on page 0 however short the page is. With a page height of 1000
        // and lines of 50, the lines stand at 350 to 900, 12 to a page; the next, at 950, starts a
        // new page.
        if (row > 1 && metrics.pageHeight < y + BottomMargin) {
            printHeadings(out, grid, ++page, metrics);
            y = FirstLineTop;
        }
        int x = LeftEdge;
        for (int column = 0; column < PortfolioFieldCount; ++column) {
            out.push_back({page, x, y, grid.cell(column, row), 10, false});
            // The step depends on the column title and not on the cell's own text, so a column
            // starts at the same x on every line.
            x += metrics.width(grid.cell(column, 0), 10, false) + 30;
        }
        y += metrics.lineHeight;
    }
    if (!total.empty()) {
        // y is already one line past the last holding, so this step leaves a blank line before the
        // total.
        y += metrics.lineHeight;
        // Without holdings the total stays on the first page, under the column titles.
        if (grid.holdingCount() > 0 && metrics.pageHeight < y + BottomMargin) {
            printHeadings(out, grid, ++page, metrics);
            y = FirstLineTop;
        }
        out.push_back({page, LeftEdge, y, total, 10, false});
    }
    return out;
}

int printoutRightEdge(const std::vector<PrintedText>& texts, const PrintMetrics& metrics) {
    int right = 0;
    for (const PrintedText& text : texts)
        right = std::max(right, text.x + metrics.width(text.text, text.pointSize, text.underline));
    return right;
}

} // namespace sv
