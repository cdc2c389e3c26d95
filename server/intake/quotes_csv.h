#pragma once

#include "result/result.h"
#include "store/constants.h"

#include <string>
#include <string_view>
#include <vector>

namespace sv::server {

// One share line of a quotes file: the name's NameWidth-byte slot (Windows-1252), its cell
// (0 = quoted without a price that day) and the line it came from (1-based).
struct QuoteLine {
    std::string name;
    PackedPrice cell = 0;
    int line = 0;
};

// Reads a price in pence: whole pence with an optional fraction of .25, .5 or .75 (trailing
// zeros allowed), above 0 and at most 16383.75; an empty field is a day without a price
// (cell 0).
Result<PackedPrice> parsePriceField(std::string_view text);

// A CSV line's fields with a spreadsheet's quoting undone (as parseQuotesCsv reads them), or
// why the line cannot be read.
Result<std::vector<std::string>> splitCsvLine(std::string_view line);

// Returns a share name's Windows-1252 bytes, or why a quotes file's name would be refused.
Result<std::string> shareNameBytes(std::string_view utf8);

// Reads a quotes file of UTF-8 lines "name,price": an optional first line "name,price" and
// blank lines are skipped, spaces around fields ignored, CRLF line ends and a byte-order
// mark accepted. A field may be quoted as spreadsheets write it ("A ""B""", doubled quotes
// inside); a quote after a quoted field or a quote left open refuses the line. A name must
// be 1 to NameWidth bytes in Windows-1252 without controls, quotes or commas, and appear
// once. The first fault refuses the file: "label:line: why".
Result<std::vector<QuoteLine>> parseQuotesCsv(std::string_view text, const std::string& label);

} // namespace sv::server
