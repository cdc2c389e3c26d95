/*
 * Adds up the value cells of a portfolio grid and words the total caption. The sums come from the
 * cell texts and not from prices, so the rows must be valued before the total is taken.
 */
#include "portfolio_total.h"

#include "valuation_texts.h"

#include <charconv>

namespace sv {

namespace {

std::int64_t poundsCell(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A number followed by other text counts as 0 too, not as its leading digits.
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace

std::string portfolioTotalText(std::int64_t nowSum, std::int64_t paidSum) {
    // 64-bit product: totals above about 21 million pounds would overflow 32 bits.
    const std::int64_t pct =
        paidSum > 0 ? roundHalfEven(static_cast<long double>(nowSum * 100) / paidSum) - 100 : 0;
    // The word carries the sign, so the percentage is shown without one: 95 now against 100 paid
    // gives -5 and reads "(5% loss)". A change of 0 reads as profit.
    return "Total value: \xA3" + std::to_string(nowSum) + " (" +
           std::to_string(pct < 0 ? -pct : pct) + (pct < 0 ? "% loss)" : "% profit)");
}

std::string updatePortfolioTotal(const PortfolioGrid& grid) {
    std::int64_t paidSum = 0;
    std::int64_t nowSum = 0;
    for (int row = 1; row <= grid.holdingCount(); ++row) {
        paidSum += poundsCell(grid.field(row, PortfolioField::ValuePaid));
        nowSum += poundsCell(grid.field(row, PortfolioField::ValueNow));
    }
    return portfolioTotalText(nowSum, paidSum);
}

} // namespace sv
