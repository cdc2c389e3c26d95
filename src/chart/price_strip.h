#pragma once

#include "chart_subject.h"

#include <optional>
#include <string>
#include <string_view>

namespace sv {

// Returns the heading of a day's column: its market date ("3/7/06").
std::string priceStripDate(const ChartSubject& subject, int day);

// Returns the value of a day's column: a share's stored cell ("-" when it has no price, else
// whole pence with a quarter sign when needed), or the category average to the nearest quarter
// penny.
std::string priceStripValue(const ChartSubject& subject, int day);

// The columns to write: from the left-most one in view to one past those fully in view (a
// partly shown column on the right), never past the last market day. Empty when last < first.
struct ColumnSpan {
    int first = 0;
    int last = -1;
    bool operator==(const ColumnSpan&) const = default;
};

ColumnSpan columnsToFill(int leftColumn, int viewWidth, int columnWidth);

// Returns the cell for a corrected price typed by the user: pence such as "41", "41.5" or
// "41,5" (a point or a comma before the fraction, whatever the user's locale), "41\xBD" (a
// quarter sign after the whole pence) or "\xBD"; "-" or a price of 0 gives an empty cell (no
// price that day). The whole pence are the integer part and the quarter bits the fraction
// times 4 rounded half to even, a fraction that rounds to four quarters carrying into the
// pence. Returns nothing for any other text, for prices above 16383.75 pence, and for a
// comma that may separate thousands (commaSeparatesThousands).
std::optional<PackedPrice> parsePriceCorrection(std::string_view text);

// Returns whether the price typed has whole pence, a comma and exactly three digits to end,
// such as "1,250": that comma reads as a thousands separator as well as a decimal mark, so
// the price is ambiguous and refused.
bool commaSeparatesThousands(std::string_view text);

// Returns whether a typed character (Windows-1252) can begin a corrected price: a digit, a
// decimal point or comma, a quarter sign, or "-" for no price.
bool beginsPriceCorrection(char typed);

} // namespace sv
