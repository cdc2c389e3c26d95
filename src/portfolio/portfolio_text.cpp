/*
 * Converts between the texts in portfolio cells and the packed prices and dates that are stored.
 * Reading a price is lenient and yields some value for whatever text it gets, while reading a date
 * or percentage is strict and yields nothing when the text does not fit. Dates are read and
 * written through the same table of part positions, so a text written in one format reads back in
 * that format.
 */
#include "portfolio_text.h"

#include "dates/calendar_date.h"
#include "store/packed.h"
#include "text/whole_number.h"

#include <array>
#include <climits>

namespace sv {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text of blanks alone gives an empty view; the early return keeps npos out of substr.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The position in quarterChars gives the count, 1 to 3; 0 means the character is not a quarter
// sign.
int quartersOf(char c) {
    for (int q = 1; q <= 3; ++q)
        if (c == quarterChars[q - 1]) return q;
    return 0;
}

// Returns the value of 1..4 decimal digits, or -1 when the part is anything else.
int smallNumber(std::string_view part) {
    // At most four digits keep the value within 9999, so the sum below cannot overflow.
    if (part.empty() || part.size() > 4) return -1;
    int value = 0;
    for (char c : part) {
        if (!isDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Splits "a<sep>b<sep>c" into its three parts; false for any other number of parts.
bool splitDate(std::string_view text, char separator, std::array<std::string_view, 3>& parts) {
    for (std::size_t i = 0; i < 2; ++i) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) return false;
        parts[i] = text.substr(0, at);
        text.remove_prefix(at + 1);
    }
    parts[2] = text;
    // A further separator in the rest means more than three parts: "1/2/2004/5" is refused.
    return text.find(separator) == std::string_view::npos;
}

// Where each part stands in the text, counted from 0.
struct PartIndex {
    std::size_t day, month, year;
};

PartIndex partIndex(DateOrder order) {
    switch (order) {
    case DateOrder::MonthDayYear:
        return {1, 0, 2};
    case DateOrder::YearMonthDay:
        return {2, 1, 0};
    case DateOrder::DayMonthYear:
        break;
    }
    return {0, 1, 2};
}

// Two-digit years fall in the hundred years from the base year on.
int fullYear(std::string_view part) {
    const int year = smallNumber(part);
    // Three-digit years are refused; they are neither a short form nor a full year.
    if (year < 0 || part.size() == 3) return -1;
    if (part.size() > 2) return year;
    // The base year 1950 puts the split at 50: "50" gives 1950 and "49" gives 2049.
    return year >= PortfolioYearBase % 100 ? 1900 + year : 2000 + year;
}

} // namespace

PackedPrice parsePriceText(std::string_view text) {
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ')
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    // Only the low 16 bits are kept, so the sum may wrap freely.
    unsigned pence = 0;
    for (; p < text.size() && isDigit(text[p]); ++p)
        pence = (pence * 10 + unsigned(text[p] - '0')) & 0xFFFF;
    // A negative amount is kept as its 16-bit two's complement: "-1" gives 0xFFFF.
    if (negative) pence = (0x10000 - pence) & 0xFFFF;
    // Digit reading stopped at p, so a quarter sign counts only directly after the pence; after a
    // blank it is ignored.
    const unsigned quarters = p < text.size() ? static_cast<unsigned>(quartersOf(text[p])) : 0;
    // Each quarter adds 0x4000: 12 and a half is 12 + 2 * 0x4000 = 0x800C.
    return static_cast<PackedPrice>((pence + quarters * 0x4000) & 0xFFFF);
}

std::optional<PackedDate> parseDateText(std::string_view text, ShortDateFormat format) {
    text = trimBlanks(text);
    if (text == "-") return PackedDate{0};
    std::array<std::string_view, 3> parts;
    if (!splitDate(text, format.separator, parts)) return std::nullopt;
    const PartIndex at = partIndex(format.order);
    const int day = smallNumber(parts[at.day]);
    const int month = smallNumber(parts[at.month]);
    const int year = fullYear(parts[at.year]);
    // Unreadable parts are -1 and end here. The year limits also keep the year field within 0 to
    // 127, which is what its 7 bits can hold.
    if (day < 0 || month < 0 || year < PortfolioYearBase || year > PortfolioLastYear)
        return std::nullopt;
    if (!isValidDate({year, month, day})) return std::nullopt;
    // The year is stored as an offset from the base, so 2004 becomes 54; purchaseDateText adds the
    // base back.
    return packDate(day, month, year - PortfolioYearBase);
}

std::optional<int> parsePercentText(std::string_view text) {
    const auto percent = text.find('%');
    // The sign must be present: "5" alone gives nothing, not 5.
    if (percent == std::string_view::npos) return std::nullopt;
    return parseWholeNumber(text.substr(0, percent), INT_MIN, INT_MAX);
}

std::string purchaseDateText(PackedDate date, ShortDateFormat format) {
    // 0 marks a missing date and has no day or month to unpack.
    if (date == 0) return "-";
    const DateParts d = unpackDate(date);
    return dateText(d.day, d.month, PortfolioYearBase + d.yearField, format);
}

std::string dateText(int day, int month, int year, ShortDateFormat format) {
    std::array<std::string, 3> parts;
    const PartIndex at = partIndex(format.order);
    parts[at.day] = std::to_string(day);
    parts[at.month] = std::to_string(month);
    parts[at.year] = std::to_string(year);
    return parts[0] + format.separator + parts[1] + format.separator + parts[2];
}

} // namespace sv
