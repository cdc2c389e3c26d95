/*
 * Turns the text typed into a portfolio cell into the text to store, a quiet drop or a failure.
 * commitTypedCell picks the routine for the field; each routine parses the text and writes it out
 * again in the cell's standard form. Nothing here touches the grid, so the caller has to store the
 * result.
 */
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

// An edit dropped quietly: the cell keeps its text.
const CellCommit Unchanged = std::optional<std::string>();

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
    // from_chars takes a minus sign but no plus, so one leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The whole text must be used up: with a decimal comma "1,234.5" becomes "1.234.5", parsing
    // stops at the second point and the text is refused. The fixed format stops at an exponent as
    // well, and isfinite turns away "inf" and "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CellCommit commitPrice(std::string_view typed, std::string_view previous, char decimalPoint) {
    // This tests whether a number was read, not its value, so a typed 0 enters the branch and is
    // dropped below as a price of nothing.
    if (const std::optional<double> pence = decimalNumber(typed, decimalPoint)) {
        if (*pence < 0 || *pence > LargestPrice)
            return Failure{quoted(typed) + " is not a price between 0 and 16383\xBE pence."};
        std::string text = priceText(static_cast<float>(*pence));
        // A price that rounds to nothing brings the old one back.
        if (parsePriceText(text) == 0 || text == previous) return Unchanged;
        return std::optional(std::move(text));
    }
    if (typed.empty() || typed == previous) return Unchanged;
    // A price in its shown form, quarter character and all, stays as typed.
    const PackedPrice packed = parsePriceText(typed);
    // Only text that packing and unpacking reproduces exactly is accepted, so a stored price has
    // the same form whichever way it was typed.
    if (packed != 0 && packedPriceText(packed) == typed) return std::optional(std::string(typed));
    return Failure{quoted(typed) + " is not a price in pence."};
}

CellCommit commitHeld(std::string_view typed) {
    const std::optional<int> held = parseWholeNumber(typed, INT_MIN, INT_MAX);
    if (!held) return Failure{quoted(typed) + " is not a whole number of shares."};
    return std::optional(std::to_string(*held));
}

CellCommit commitDate(std::string_view typed, ShortDateFormat format) {
    const std::optional<PackedDate> date = parseDateText(typed, format);
    if (!date)
        return Failure{quoted(typed) +
                       " is not a date between 1950 and 2077 in the short date form."};
    return std::optional(purchaseDateText(*date, format));
}

} // namespace

CellCommit commitTypedCell(PortfolioField field, std::string_view typed, std::string_view previous,
                           ShortDateFormat format, char decimalPoint) {
    CellCommit commit = Unchanged;
    switch (field) {
    case PortfolioField::PricePaid:
        return commitPrice(typed, previous, decimalPoint);
    case PortfolioField::NoHeld:
        // Comparing before parsing lets an untouched cell pass even if its old text would now be
        // refused.
        if (typed == previous) return Unchanged;
        commit = commitHeld(typed);
        break;
    case PortfolioField::DateOfPurchase:
        if (typed == previous) return Unchanged;
        commit = commitDate(typed, format);
        break;
    default:
        return Unchanged;
    }
    // The standard form can equal the old text although the typed text differed, and that is no
    // change either. A failure holds no value to compare, so it is tested first and returned
    // below.
    if (commit && *commit == previous) return Unchanged;
    return commit;
}

} // namespace sv
