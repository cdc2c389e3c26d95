#include "portfolio_editing.h"

#include "store/packed.h"
#include "text/whole_number.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace sv {

namespace {

// 16383 whole pence and three quarters: the most a PackedPrice holds.
constexpr double LargestPrice = 16383.75;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The typed text as a plain decimal number, with either decimal point.
std::optional<double> decimalNumber(std::string_view typed, char decimalPoint) {
    std::string text(typed);
    for (char& c : text)
        if (c == decimalPoint) c = '.';
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    text = text.substr(first, last - first + 1);
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CellCommit commitPrice(std::string_view typed, std::string_view previous, char decimalPoint) {
    if (const std::optional<double> pence = decimalNumber(typed, decimalPoint)) {
        if (*pence < 0 || *pence > LargestPrice)
            return {false, {}, quoted(typed) + " is not a price between 0 and 16383\xBE pence."};
        const std::string text = priceText(static_cast<float>(*pence));
        if (parsePriceText(text) == 0) return {}; // rounds to nothing: the old price returns
        return {text != previous, text, {}};
    }
    if (typed.empty() || typed == previous) return {};
    // A price in its shown form, quarter character and all, stays as typed.
    const PackedPrice packed = parsePriceText(typed);
    if (packed != 0 && packedPriceText(packed) == typed) return {true, std::string(typed), {}};
    return {false, {}, quoted(typed) + " is not a price in pence."};
}

CellCommit commitHeld(std::string_view typed) {
    const std::optional<int> held = parseWholeNumber(typed, INT_MIN, INT_MAX);
    if (!held) return {false, {}, quoted(typed) + " is not a whole number of shares."};
    return {true, std::to_string(*held), {}};
}

CellCommit commitDate(std::string_view typed, ShortDateFormat format) {
    const std::optional<PackedDate> date = parseDateText(typed, format);
    if (!date)
        return {false,
                {},
                quoted(typed) + " is not a date between 1950 and 2077 in the short date form."};
    return {true, purchaseDateText(*date, format), {}};
}

} // namespace

CellCommit commitTypedCell(PortfolioField field, std::string_view typed, std::string_view previous,
                           ShortDateFormat format, char decimalPoint) {
    CellCommit commit;
    switch (field) {
    case PortfolioField::PricePaid:
        return commitPrice(typed, previous, decimalPoint);
    case PortfolioField::NoHeld:
        if (typed == previous) return {};
        commit = commitHeld(typed);
        break;
    case PortfolioField::DateOfPurchase:
        if (typed == previous) return {};
        commit = commitDate(typed, format);
        break;
    default:
        return {};
    }
    if (commit.accepted && commit.text == previous) commit.accepted = false;
    return commit;
}

} // namespace sv
