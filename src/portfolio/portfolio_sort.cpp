#include "portfolio_sort.h"

#include "text/whole_number.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string>

namespace sv {

namespace {

using F = PortfolioField;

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

} // namespace

bool isCellLower(PortfolioField field, std::string_view a, std::string_view b,
                 ShortDateFormat format) {
    switch (field) {
    case F::NameOfShare:
        return lowerCase(a) < lowerCase(b);
    case F::ChangeOnDay:
        return lower(parsePercentText(a), parsePercentText(b));
    case F::AvPos:
        return a > b;
    case F::PriceNow:
    case F::PricePaid:
        return parsePriceText(a) < parsePriceText(b);
    case F::DateOfPurchase:
        return lower(parseDateText(a, format), parseDateText(b, format));
    default:
        return lower(wholeNumber(a), wholeNumber(b));
    }
}

void sortPortfolio(PortfolioGrid& grid, PortfolioField field, bool descending,
                   ShortDateFormat format) {
    const int n = grid.holdingCount();
    for (int j = 1; j < n; ++j) {
        int best = j;
        for (int r = j + 1; r <= n; ++r)
            if (isCellLower(field, grid.field(r, field), grid.field(best, field), format) !=
                descending)
                best = r;
        grid.swapHoldings(j, best);
    }
}

} // namespace sv
