/*
 * Turns the text of a name,price file into quotes whose names are Windows-1252 slots and whose
 * prices are packed cells. parseQuotesCsv cuts the text into lines and passes each one through
 * field splitting, the name check and the price check, in that order. The first line that fails
 * ends the parse with its label and line number, so a caller gets the whole file or nothing. Blank
 * lines and a leading header are passed over but still counted, which keeps the reported numbers
 * true to the file.
 */
#include "quotes_csv.h"

#include "store/packed.h"
#include "store/price_store.h"
#include "text/cp1252.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace sv::server {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Returns a view into the caller's text, so that text must outlive the result. A carriage return
// is not a blank here; parseQuotesCsv removes it.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// False for empty text, which is why parsePriceField refuses both ".5" and "5.".
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Quarters of a fraction's digits: "", "25", "5", "75" with any trailing zeros; -1 otherwise.
int fractionQuarters(std::string_view digits) {
    // With the zeros gone, "250" becomes "25" and gives 1, "500" becomes "5" and gives 2, and "00"
    // becomes empty and gives 0. "125" matches nothing and gives -1.
    while (!digits.empty() && digits.back() == '0')
        digits.remove_suffix(1);
    if (digits.empty()) return 0;
    if (digits == "25") return 1;
    if (digits == "5") return 2;
    if (digits == "75") return 3;
    return -1;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads a field quoted as a spreadsheet writes it ("A ""B"" PLC") from just after its
// opening quote; `at` ends after the field's closing quote.
Result<std::string> quotedField(std::string_view line, std::size_t& at) {
    std::string value;
    for (; at < line.size(); ++at) {
        if (line[at] != '"') {
            value += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
            value += '"';
            // Moves to the second quote of the pair; the loop's own step then passes it.
            ++at;
        } else {
            ++at;
            return value;
        }
    }
    return Failure{"a quoted field has no closing quote"};
}

// Splits the line at its commas; a field that starts with a quote runs to its closing quote,
// commas and doubled quotes included. Blanks around a field are dropped.
Result<std::vector<std::string>> splitFields(std::string_view line) {
    std::vector<std::string> fields;
    // After a field, `at` stands on its comma or at the line's end, and the loop's step passes the
    // comma. So "A," gives two fields, the second empty, and an empty line gives one empty field.
    for (std::size_t at = 0;; ++at) {
        const std::size_t start = at;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at < line.size() && line[at] == '"') {
            ++at;
            const Result<std::string> value = quotedField(line, at);
            if (!value) return value.failure();
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            // After a closing quote, just blanks may come before the comma: "A" B,1 is refused
            // rather than joined into one name.
            if (at < line.size() && line[at] != ',')
                return Failure{"a stray quote (\") in the field \"" + *value + "\""};
            fields.emplace_back(trimmed(*value));
        } else {
            // A quote further inside an unquoted field is kept as an ordinary character here; in a
            // share name, shareNameBytes then refuses it.
            at = std::min(line.find(',', start), line.size());
            fields.emplace_back(trimmed(line.substr(start, at - start)));
        }
        if (at >= line.size()) return fields;
    }
}

bool isHeader(const std::vector<std::string>& fields) {
    return fields.size() == 2 && lowered(std::string(trimmed(fields[0]))) == "name" &&
           lowered(std::string(trimmed(fields[1]))) == "price";
}

// True for the C0 controls, DEL, and the five bytes that Windows-1252 leaves undefined,
// which stand for C1 controls.
bool isControl(char c) {
    // Where char is signed, bytes above 0x7F are negative and would all pass the "below 0x20" test
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
}

} // namespace

// Expects one line without its line ending: a trailing carriage return would stay in the last
// field.
Result<std::vector<std::string>> splitCsvLine(std::string_view line) {
    return splitFields(line);
}

// The name's Windows-1252 bytes, or why it cannot be a share name. The prices file
// and the answer would hold any byte, but names go unquoted into the window's
// comma-separated export and into log lines: they hold no commas, quotes or controls.
Result<std::string> shareNameBytes(std::string_view utf8) {
    if (utf8.empty()) return Failure{"the share name is empty"};
    std::string bytes = utf8ToCp1252(utf8);
    // Converting back must give the same text. This one comparison catches both malformed UTF-8
    // and characters that were lost on the way.
    if (cp1252ToUtf8(bytes) != utf8)
        return Failure{"the name is not UTF-8 text or has a character that Windows-1252 lacks"};
    if (std::any_of(bytes.begin(), bytes.end(), isControl))
        return Failure{"the name has a control character"};
    if (bytes.find(',') != std::string::npos)
        return Failure{"the name \"" + std::string(utf8) +
                       "\" has a comma: a share name cannot hold a comma"};
    if (bytes.find('"') != std::string::npos)
        return Failure{"the name has a quote (\"), which a share name cannot hold"};
    // Measured after the conversion, so an accented letter that takes two bytes in UTF-8 counts as
    // one.
    if (bytes.size() > static_cast<std::size_t>(NameWidth))
        return Failure{"the name \"" + std::string(utf8) + "\" is longer than " +
                       std::to_string(NameWidth) + " bytes"};
    return bytes;
}

Result<PackedPrice> parsePriceField(std::string_view text) {
    // Cell 0 stands for "no price that day", so the code below must not return it for a written
    // price: a price of zero and one that does not fit are both refused.
    if (text.empty()) return PackedPrice{0};
    const std::string quoted = "the price \"" + std::string(text) + "\"";
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction)))
        return Failure{quoted + " is not a number of pence"};
    const int quarters = fractionQuarters(fraction);
    if (quarters < 0) return Failure{quoted + " is not a whole number of quarter pence"};

    // Leading zeros go before the length is tested, so "000123" counts as three digits; one digit
    // is kept, so "000" becomes "0".
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    // More than five digits become 99999, which keeps std::stol from overflowing and is still far
    // above the largest price a cell holds, so packQuarters turns it down.
    const long pence = whole.size() > 5 ? 99999 : std::stol(std::string(whole));
    if (pence == 0 && quarters == 0)
        return Failure{quoted + " must be above 0 (an empty price means no price that day)"};
    // For "123.25" this packs 123 * 4 + 1 = 493 quarters.
    const PackedPrice cell = packQuarters(pence * 4 + quarters);
    if (cell == 0) return Failure{quoted + " does not fit a price cell (at most 16383.75 pence)"};
    return cell;
}

Result<std::vector<QuoteLine>> parseQuotesCsv(std::string_view text, const std::string& label) {
    auto fail = [&label](int line, const std::string& why) {
        return Failure{label + ":" + std::to_string(line) + ": " + why};
    };
    // Left in place, the mark would become part of the first field, and a header would not be
    // recognised.
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());

    std::vector<QuoteLine> quotes;
    std::unordered_map<std::string, int> firstLine;
    bool seenContent = false;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's end; `start` then lands past it and the
        // loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A blank line does not set seenContent, so a header may still follow it.
        if (trimmed(line).empty()) continue;
        const Result<std::vector<std::string>> fields = splitFields(line);
        if (!fields) return fail(lineNumber, fields.error());
        // Accepted only as the first line with content; further down, "name,price" is read as a
        // quote and refused because "price" is not a number.
        if (!seenContent && isHeader(*fields)) {
            seenContent = true;
            continue;
        }
        seenContent = true;

        if (fields->size() < 2) return fail(lineNumber, "expected name,price");
        if (fields->size() > 2)
            return fail(lineNumber, "expected name,price (a share name cannot hold a comma)");
        const std::string& name = (*fields)[0];
        const Result<std::string> bytes = shareNameBytes(name);
        if (!bytes) return fail(lineNumber, bytes.error());
        const Result<PackedPrice> price = parsePriceField((*fields)[1]);
        if (!price) return fail(lineNumber, price.error());

        std::string slot = nameSlot(*bytes);
        // emplace leaves an existing entry alone, so on a duplicate `previous` still holds the
        // line where the name first appeared. It copies the slot, which is why the slot can be
        // moved into the quote afterwards.
        const auto [previous, isNew] = firstLine.emplace(slot, lineNumber);
        if (!isNew)
            return fail(lineNumber, "\"" + name + "\" is listed twice (first on line " +
                                        std::to_string(previous->second) + ")");
        quotes.push_back({std::move(slot), *price, lineNumber});
    }
    return quotes;
}

} // namespace sv::server
