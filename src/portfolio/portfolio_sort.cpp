/*
 * Orders the holdings of a grid by the text of one column. Each comparison parses the two cell
 * texts afresh into the kind of key the field needs, and the sort swaps whole holdings in the grid
 * by the result. The comparison is strict, and the sort's treatment of equal keys depends on that.
 */
#include "portfolio_sort.h"

#include "text/whole_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace sv {

namespace {

using F = PortfolioField;

// A missing key is lower than any present one, and two missing keys are equal, so neither is
// lower.
template <typename Key> bool lower(const std::optional<Key>& a, const std::optional<Key>& b) {
    if (!b) return false;
    return !a || *a < *b;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<int> wholeNumber(std::string_view text) {
    return parseWholeNumber(text, INT_MIN, INT_MAX);
}

// The pound amounts are 64-bit: a large holding is worth more than 2,147,483,647 pounds.
std::optional<std::int64_t> pounds(std::string_view text) {
    // from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12x" stops early and gives nothing.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

bool isCellLower(PortfolioField field, std::string_view a, std::string_view b,
                 ShortDateFormat format) {
    switch (field) {
    case F::NameOfShare:
        return lowerCase(a) < lowerCase(b);
    case F::ChangeOnDay:
        return lower(parsePercentText(a), parsePercentText(b));
    case F::AvPos:
        // The reversed comparison gives "n/a", "-", "+", since in character codes "n" is above "-"
        // and "-" is above "+".
        return a > b;
    case F::PriceNow:
    case F::PricePaid:
        // The quarters sit in the top two bits of the packed price, so 1 and a quarter (0x4001)
        // sorts after 500 (0x01F4).
        return parsePriceText(a) < parsePriceText(b);
    case F::DateOfPurchase:
        return lower(parseDateText(a, format), parseDateText(b, format));
    case F::ValuePaid:
    case F::ValueNow:
        return lower(pounds(a), pounds(b));
    default:
        return lower(wholeNumber(a), wholeNumber(b));
    }
}

void sortPortfolio(PortfolioGrid& grid, PortfolioField field, bool descending,
                   ShortDateFormat format) {
    const int n = grid.holdingCount();
    for (int j = 1; j < n; ++j) {
        int best = j;
        // Ascending moves best only to a strictly lower cell, descending to one that is not lower,
        // equal ones included. For 3, 5, 5 descending, best goes from row 1 to 2 to 3, and rows 1
        // and 3 are swapped.
        for (int r = j + 1; r <= n; ++r)
            if (isCellLower(field, grid.field(r, field), grid.field(best, field), format) !=
                descending)
                best = r;
        grid.swapHoldings(j, best);
    }
}

} // namespace sv
