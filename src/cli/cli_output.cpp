/*
 * Turns Windows-1252 lists and lines into UTF-8 text or CSV on a stream. Text items and CSV names
 * go through one trimming helper, while plain lines and CSV values keep their blanks.
 */
#include "cli_output.h"

#include "text/cp1252.h"

namespace sv::cli {

namespace {

// Drops trailing blanks only; leading ones stay, and an item of nothing but blanks becomes empty.
std::string shown(std::string_view cp1252) {
    const auto end = cp1252.find_last_not_of(' ');
    return cp1252ToUtf8(end == std::string_view::npos ? std::string_view()
                                                      : cp1252.substr(0, end + 1));
}

// Quotes a field that holds a comma, quote or line break, or has a blank at either end, and
// doubles inner quotes: 5" pipe becomes "5"" pipe".
std::string csvField(const std::string& text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

void writeText(std::ostream& out, const std::vector<OutputList>& lists) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i > 0) out << '\n';
        out << lists[i].label << '\n';
        for (const OutputItem& item : lists[i].items)
            out << shown(item.text) << '\n';
    }
}

void writeCsv(std::ostream& out, const std::vector<OutputList>& lists) {
    out << "name,value\n";
    for (const OutputList& list : lists)
        for (const OutputItem& item : list.items)
            out << csvField(shown(item.name)) << ',' << csvField(cp1252ToUtf8(item.value)) << '\n';
}

void writeLines(std::ostream& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        out << cp1252ToUtf8(line) << '\n';
}

} // namespace sv::cli
