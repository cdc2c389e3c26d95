#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sv::cli {

// One entry of a list as the window shows it, with its spreadsheet value.
struct OutputItem {
    std::string text;  // the list box item, Windows-1252
    std::string name;  // the share's name slot, Windows-1252
    std::string value; // the CSV value: the list's caption, or a signed per cent
};

// One list: its label as the window shows it ("Above (12)") and its items in list order.
struct OutputList {
    std::string label;
    std::vector<OutputItem> items;
};

// Writes each list's label and then its items one per line, trailing blanks removed, in
// UTF-8; lists are separated by an empty line.
void writeText(std::ostream& out, const std::vector<OutputList>& lists);

// Writes a "name,value" header and one row per item of every list, names without trailing
// blanks, quoted where a spreadsheet needs it, in UTF-8.
void writeCsv(std::ostream& out, const std::vector<OutputList>& lists);

// Writes each Windows-1252 line in UTF-8 followed by '\n', trailing blanks kept.
void writeLines(std::ostream& out, const std::vector<std::string>& lines);

} // namespace sv::cli
