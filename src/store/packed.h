#pragma once

#include "constants.h"

#include <string>

namespace sv {

// Texts produced here are Windows-1252 bytes; src/text/cp1252 converts them for display.

// The quarter signs "¼½¾" as Windows-1252 bytes; character q - 1 stands for q quarters.
inline constexpr char quarterChars[3] = {'\xBC', '\xBD', '\xBE'};

// Returns the price of a cell in pence (whole + quarters / 4); 0 for an empty cell.
// Inline: every scan of the store calls it for each cell.
inline float unpackPrice(PackedPrice cell) {
    return static_cast<float>(cell & 0x3FFF) + static_cast<float>(cell >> 14) / 4.0f;
}

// Returns the cell for a price given in quarter pence, or 0 when it does not fit a cell
// (negative, zero, or whole pence above 16383).
PackedPrice packQuarters(long quarters);

// Whole pence of a cell, quarter bits ignored; 0 for an empty cell.
inline int wholePence(PackedPrice cell) {
    return cell & 0x3FFF;
}

struct DateParts {
    int day = 0;
    int month = 0;
    int yearField = 0; // year - base, 0..127
};

// Returns the packed form of a date; the fields are taken as they are (no validation).
inline PackedDate packDate(int day, int month, int yearField) {
    return static_cast<PackedDate>(day + month * 32 + yearField * 512);
}
DateParts unpackDate(PackedDate date);

// Returns "06" for 6, "12" for 12, "105" for 105.
std::string twoDigitText(unsigned value);

// Returns the date as d/m/yy ("3/7/06"); a zero date gives "0/0/00".
std::string dateText(PackedDate date);

// Returns the cell as the price grid shows it: "-" for no price, "5", "5\xBC", "\xBD".
std::string packedPriceText(PackedPrice cell);

// Returns pence rounded to the nearest quarter penny (halves to even) with a quarter sign.
// For values between -1 and 0 no sign is written: callers showing differences add it.
std::string priceText(float pence);

} // namespace sv
