#include "money_text.h"

#include <charconv>
#include <cmath>

namespace sv {

namespace {

// Plenty for 7 significant digits of any long double in scientific notation, or for a value
// below 10^(4 - shift) in fixed notation.
constexpr int BufferSize = 64;

// The decimal digits of a rounded value and the power of ten of its last digit.
struct Digits {
    bool negative = false;
    std::string digits; // no leading zeros beyond what the value needs; "0" for zero
    int lastPower = 0;
};

Digits scientificDigits(long double x) {
    char buffer[BufferSize];
    const auto end =
        std::to_chars(buffer, buffer + BufferSize, x, std::chars_format::scientific, 6).ptr;
    const std::string text(buffer, end); // "-1.234568e+06"
    const std::size_t e = text.find('e');
    Digits d;
    d.negative = text[0] == '-';
    const std::size_t first = d.negative ? 1 : 0;
    d.digits = text.substr(first, 1) + text.substr(first + 2, e - first - 2);
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    d.lastPower = exponent - 6;
    return d;
}

Digits fixedDigits(long double x, int decimals) {
    char buffer[BufferSize];
    const auto end =
        std::to_chars(buffer, buffer + BufferSize, x, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end); // "-12.3456"
    Digits d;
    d.negative = text[0] == '-';
    if (d.negative) text.erase(0, 1);
    text.erase(text.find('.'), 1);
    d.digits = text;
    d.lastPower = -decimals;
    return d;
}

// Writes the digits times 10^shift with exactly two decimals.
std::string twoDecimals(Digits d, int shift) {
    const int lastPower = d.lastPower + shift;
    if (lastPower > -2) d.digits.append(static_cast<std::size_t>(lastPower + 2), '0');
    // From here the last digit stands for hundredths.
    if (d.digits.size() < 3) d.digits.insert(0, 3 - d.digits.size(), '0');
    const std::size_t point = d.digits.size() - 2;
    std::size_t start = 0;
    while (start + 1 < point && d.digits[start] == '0')
        ++start;
    const std::string body = d.digits.substr(start, point - start) + "." + d.digits.substr(point);
    const bool zero = d.digits.find_first_not_of('0') == std::string::npos;
    return (d.negative && !zero ? "-" : "") + body;
}

// Rounds x * 10^shift as moneyText does. Multiplying by a power of ten only moves the decimal
// digits of x, so x itself is rounded at the matching place and never multiplied.
std::string scaledMoneyText(long double x, int shift) {
    if (!std::isfinite(x)) return x > 0 ? "inf" : x < 0 ? "-inf" : "nan";
    const Digits significant = scientificDigits(x);
    // The 7th significant digit is at least as coarse as the 2nd decimal: it decides. When
    // rounding carried into a new leading digit, both places give the same power of ten.
    if (significant.lastPower + shift >= -2) return twoDecimals(significant, shift);
    return twoDecimals(fixedDigits(x, 2 + shift), shift);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// True when the '.' at `point` is the decimal point of a moneyText number: digits before it
// that no word or other point leads, exactly two digits after it, and no word or further
// decimals after those.
bool isMoneyPoint(const std::string& line, std::size_t point) {
    if (point == 0 || point + 2 >= line.size() || !isDigit(line[point - 1]) ||
        !isDigit(line[point + 1]) || !isDigit(line[point + 2]))
        return false;
    const std::size_t after = point + 3;
    if (after < line.size() &&
        (isWordChar(line[after]) ||
         (line[after] == '.' && after + 1 < line.size() && isDigit(line[after + 1]))))
        return false;
    std::size_t start = point - 1;
    while (start > 0 && isDigit(line[start - 1]))
        --start;
    return start == 0 || !(isWordChar(line[start - 1]) || line[start - 1] == '.');
}

} // namespace

std::string moneyText(long double x) {
    return scaledMoneyText(x, 0);
}

std::string percentText(long double x) {
    return scaledMoneyText(x, 2) + "%";
}

std::string withDecimalSeparator(const std::string& line, char separator) {
    if (separator == '.' || line.rfind("Trading ", 0) == 0 ||
        line.rfind("Spread betting, ", 0) == 0)
        return line;
    std::string out = line;
    for (std::size_t i = line.find('.'); i != std::string::npos; i = line.find('.', i + 1))
        if (isMoneyPoint(line, i)) out[i] = separator;
    return out;
}

} // namespace sv
