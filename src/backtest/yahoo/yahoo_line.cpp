#include "yahoo_line.h"

#include "store/packed.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace sv {

namespace {

constexpr std::string_view MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec";

// The characters from pos on, at most count of them, and never past the line.
std::string_view charsAt(std::string_view line, std::size_t pos, std::size_t count) {
    return pos >= line.size() ? std::string_view() : line.substr(pos, count);
}

std::optional<int> decimalNumber(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Field 5 of the line (four commas on), or nothing when the line has fewer fields.
std::optional<std::string_view> fifthField(std::string_view line) {
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) return std::nullopt;
        start = comma + 1;
    }
    return line.substr(start, line.find(',', start) - start);
}

std::string notANumber(const char* what, std::string_view text) {
    return std::string("the ") + what + " \"" + std::string(text) + "\" is not a number";
}

// d-Mon-yy: a one-digit day moves everything after it one place left.
Result<YahooLine> readLegacyDate(std::string_view line) {
    const std::size_t shift = line.size() >= 2 && line[1] == '-' ? 0 : 1;
    const std::string_view dayText = charsAt(line, 0, 1 + shift);
    const std::string_view monthText = charsAt(line, 2 + shift, 3);
    const std::string_view yearText = charsAt(line, 6 + shift, 2);
    const auto day = decimalNumber(dayText);
    const auto year = decimalNumber(yearText);
    if (!day) return Failure{notANumber("day", dayText)};
    if (!year) return Failure{notANumber("year", yearText)};
    // Jan gives 1 and Dec 12; a name not found gives 0.
    const std::size_t found =
        monthText.size() == 3 ? MonthNames.find(monthText) : std::string_view::npos;
    const int month = found == std::string_view::npos ? 0 : static_cast<int>(found + 3) / 3;
    YahooLine read;
    read.date = packDate(*day, month, *year);
    read.dayKey = (*year * 100L + month) * 100 + *day;
    return read;
}

// yyyy-mm-dd, kept in the same packed form: years before 2000 keep their last two digits.
Result<YahooLine> readIsoDate(std::string_view line) {
    const std::string_view yearText = charsAt(line, 0, 4);
    const std::string_view dayText = charsAt(line, 8, 2);
    const auto year = decimalNumber(yearText);
    const auto day = decimalNumber(dayText);
    // The year leads this layout, so a line written in the other layout fails on it.
    if (!year) return Failure{notANumber("year", yearText)};
    if (!day) return Failure{notANumber("day", dayText)};
    const int month = decimalNumber(charsAt(line, 5, 2)).value_or(0);
    YahooLine read;
    read.date =
        packDate(*day, month, *year >= MarketYearBase ? *year - MarketYearBase : *year % 100);
    read.dayKey = (*year * 100L + month) * 100 + *day;
    return read;
}

} // namespace

YahooLayout yahooLayoutOf(std::string_view line) {
    const bool iso = line.size() >= 5 && line[4] == '-' && decimalNumber(line.substr(0, 4));
    return iso ? YahooLayout::Iso : YahooLayout::Legacy;
}

std::optional<float> parseYahooPrice(std::string_view field, char decimalSeparator) {
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    // Digits, one sign, the separator and an exponent; from_chars would also take "inf".
    std::string text(field);
    for (char& c : text) {
        if (c == decimalSeparator)
            c = '.';
        else if (c == '.')
            return std::nullopt;
        else if (!((c >= '0' && c <= '9') || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

Result<YahooLine> readYahooLine(std::string_view line, YahooLayout layout, char decimalSeparator) {
    Result<YahooLine> read = layout == YahooLayout::Iso ? readIsoDate(line) : readLegacyDate(line);
    if (!read) return read;
    const auto field = fifthField(line);
    if (!field) return read;
    if (layout == YahooLayout::Iso && *field == "null") {
        read->noTrading = true;
        return read;
    }
    read->price =
        parseYahooPrice(*field, layout == YahooLayout::Iso ? '.' : decimalSeparator).value_or(0.0f);
    // A closing price is never below 0: such a line is damage, not a day to trade on.
    if (read->price < 0) return Failure{"the price \"" + std::string(*field) + "\" is below 0"};
    return read;
}

} // namespace sv
