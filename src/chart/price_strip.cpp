/*
 * Formats the cells of the price strip and reads back prices typed as corrections.
 * parsePriceCorrection works on a view that shrinks from the front: each part it recognises is
 * taken off, and anything left at the end rejects the text. The result is packed with whole pence
 * in the low 14 bits and the quarter count above them.
 */
#include "price_strip.h"

#include "store/packed.h"

#include <algorithm>
#include <cctype>

namespace sv {

namespace {

// The largest number that fits in the 14 bits below the quarter count.
constexpr long MostWholePence = 0x3FFF;

std::string_view trimmed(std::string_view text) {
    // The cast matters because isspace is undefined for negative values other than EOF, which a
    // signed char gives for bytes above 127.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A point or a comma: users of either convention type prices here, and no price needs a
// thousands separator (the largest is 16383.75 pence).
bool isDecimalMark(char c) {
    return c == '.' || c == ',';
}

// Takes the leading decimal digits off the text; nothing when there are too many to count.
std::optional<long long> takeDigits(std::string_view& text, int& count) {
    long long value = 0;
    count = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        // Fifteen digits, leading zeros included, keep the value and the fourfold of it in
        // quartersOf within long long.
        if (++count > 15) return std::nullopt;
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    return value;
}

// Returns the quarter count of a quarter sign byte, 0 for any other byte.
int quarterSign(char c) {
    for (int q = 1; q <= 3; ++q)
        if (c == quarterChars[q - 1]) return q;
    return 0;
}

// Returns fraction * 4 for the fraction digits / 10^count, rounded half to even.
long quartersOf(long long digits, int count) {
    long long scale = 1;
    for (int i = 0; i < count; ++i)
        scale *= 10;
    const long long fourfold = digits * 4;
    long quarters = static_cast<long>(fourfold / scale);
    const long long twiceRest = (fourfold % scale) * 2;
    // For .375 the fourfold is 1500 over 1000: 1 with an exact half left, and 1 is odd, so 2
    // quarters. For .125 the half is left on 0, which is even and stays. The result can be 4, as
    // for .9, and the caller must carry it.
    if (twiceRest > scale || (twiceRest == scale && quarters % 2 == 1)) ++quarters;
    return quarters;
}

} // namespace

std::string priceStripDate(const ChartSubject& subject, int day) {
    return dateText(subject.dates[day]);
}

std::string priceStripValue(const ChartSubject& subject, int day) {
    return subject.categoryAverage ? priceText(subject.average[day])
                                   : packedPriceText(subject.prices[day]);
}

ColumnSpan columnsToFill(int leftColumn, int viewWidth, int columnWidth) {
    const int fullyShown = columnWidth > 0 ? std::max(viewWidth, 0) / columnWidth : 0;
    // The column after the fully shown ones is included, as it may be partly visible: from column
    // 10, a view of 250 with columns of 100 gives 10 and 12.
    return {leftColumn, std::min(leftColumn + fullyShown, DayCount - 1)};
}

bool commaSeparatesThousands(std::string_view text) {
    text = trimmed(text);
    const std::size_t comma = text.rfind(',');
    // True for "1,250", but not for "1,25" or ",125".
    return comma != std::string_view::npos && comma > 0 && text.size() - comma == 4 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(comma) + 1, text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<PackedPrice> parsePriceCorrection(std::string_view text) {
    text = trimmed(text);
    // A dash clears the price: a stored 0 means a day without one.
    if (text == "-") return PackedPrice{0};
    // Must come before the comma is taken as a decimal mark, or "1,250" would be read as 1.25
    // pence.
    if (commaSeparatesThousands(text)) return std::nullopt;
    int wholeCount = 0;
    const auto whole = takeDigits(text, wholeCount);
    if (!whole) return std::nullopt;
    long quarters = 0;
    if (!text.empty() && isDecimalMark(text.front())) {
        text.remove_prefix(1);
        int fractionCount = 0;
        const auto fraction = takeDigits(text, fractionCount);
        // Digits on one side of the mark are enough, so "5." and ".5" pass and a lone mark does
        // not.
        if (!fraction || wholeCount + fractionCount == 0) return std::nullopt;
        quarters = quartersOf(*fraction, fractionCount);
    } else if (text.size() == 1 && quarterSign(text.front()) > 0) {
        // A sign may stand without digits, as takeDigits then gives 0 whole pence.
        quarters = quarterSign(text.front());
        text.remove_prefix(1);
    } else if (wholeCount == 0) {
        return std::nullopt;
    }
    if (!text.empty()) return std::nullopt;
    // Four quarters carry into a whole penny, so "7.9" becomes 8. The limit is checked after the
    // carry, which rejects "16383.9".
    const long long pence = *whole + quarters / 4;
    if (pence > MostWholePence) return std::nullopt;
    return static_cast<PackedPrice>(pence | ((quarters % 4) << 14));
}

// Must cover the first characters parsePriceCorrection can accept after trimming.
bool beginsPriceCorrection(char typed) {
    return (typed >= '0' && typed <= '9') || isDecimalMark(typed) || quarterSign(typed) > 0 ||
           typed == '-';
}

} // namespace sv
