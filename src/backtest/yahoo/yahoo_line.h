#pragma once

#include "result/result.h"
#include "store/constants.h"

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// One data line of a Yahoo file, without its line end.

enum class YahooLayout {
    Legacy, // d-Mon-yy dates
    Iso,    // yyyy-mm-dd dates
};

// Returns the layout a data line's date is written in.
YahooLayout yahooLayoutOf(std::string_view line);

struct YahooLine {
    PackedDate date = 0;
    // Orders the days: yyyymmdd with the full year in the ISO layout, yymmdd with the two-digit
    // year in the older one (whose century the file's order must tell).
    long dayKey = 0;
    float price = 0;        // field 5; 0 when it does not convert or is missing
    bool noTrading = false; // ISO layout: field 5 is "null"
};

// Reads the date and field 5 of a data line; nothing is read beyond the line. The ISO layout
// always writes prices with '.', whatever the user's locale: decimalSeparator applies to the
// older layout only. Refused, saying why, when the day or year is not a number or the price
// is below 0.
Result<YahooLine> readYahooLine(std::string_view line, YahooLayout layout, char decimalSeparator);

// Returns the number a price field writes with the decimal separator, or nothing when the
// field is no such number (another separator, a word, empty).
std::optional<float> parseYahooPrice(std::string_view field, char decimalSeparator);

} // namespace sv
