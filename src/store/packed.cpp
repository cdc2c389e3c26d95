/*
 * Converts packed price cells and dates to and from their parts, and writes them and float prices
 * as text.
 */
#include "packed.h"

#include <cmath>
#include <cstdlib>

namespace sv {

PackedPrice packQuarters(long quarters) {
    if (quarters <= 0) return 0;
    const long whole = quarters / 4;
    if (whole > 0x3FFF) return 0;
    // 21 quarter pence are 5 whole and 1 over, giving 5 + 16384 = 16389.
    return static_cast<PackedPrice>(whole | ((quarters % 4) << 14));
}

DateParts unpackDate(PackedDate date) {
    // Day has 5 bits, month 4 and year 7: 3299 splits into day 3, month 7 and year field 6.
    return {date & 31, (date >> 5) & 15, date >> 9};
}

std::string twoDigitText(unsigned value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string dateText(PackedDate date) {
    const DateParts p = unpackDate(date);
    return std::to_string(p.day) + "/" + std::to_string(p.month) + "/" +
           twoDigitText(static_cast<unsigned>(p.yearField));
}

std::string packedPriceText(PackedPrice cell) {
    // A cell above 0x3FFF has a quarter bit set, so q below is 1 to 3 and q - 1 stays inside
    // quarterChars.
    if (cell <= 0x3FFF) return cell == 0 ? "-" : std::to_string(cell);
    const int q = cell >> 14;
    const int whole = cell & 0x3FFF;
    std::string text = whole > 0 ? std::to_string(whole) : std::string();
    return text + quarterChars[q - 1];
}

std::string priceText(float pence) {
    const float a = std::fabs(pence);
    const float fraction = a - std::trunc(a);
    // Halves go to the even quarter count (0.125 -> 0, 0.375 -> 2), as nearbyint does.
    const int q = static_cast<int>(std::nearbyint(fraction * 4.0f));
    if (q >= 4) return std::to_string(static_cast<long>(std::trunc(pence + 1.0f)));
    std::string text = a >= 1.0f ? std::to_string(static_cast<long>(std::trunc(pence))) : "";
    if (q > 0) text += quarterChars[q - 1];
    return text.empty() ? "0" : text;
}

} // namespace sv
