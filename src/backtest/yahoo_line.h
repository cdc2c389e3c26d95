#pragma once

#include "store/constants.h"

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
    long dayKey = 0;        // yyyymmdd with the full year (ISO layout only): orders the days
    float price = 0;        // field 5; 0 when it does not convert or is missing
    bool noTrading = false; // ISO layout: field 5 is "null"
    std::string error;      // why the date cannot be read (day or year not a number)
};

// Reads the date and field 5 of a data line; nothing is read beyond the line.
YahooLine readYahooLine(std::string_view line, YahooLayout layout, char decimalSeparator);

// Sets price to the number a price field writes with the decimal separator; false, leaving
// price as it was, when the field is no such number (another separator, a word, empty).
bool parseYahooPrice(std::string_view field, char decimalSeparator, float& price);

} // namespace sv
