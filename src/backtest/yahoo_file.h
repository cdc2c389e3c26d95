#pragma once

#include "chart/graph_model.h"
#include "store/constants.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// A daily price history downloaded from the Yahoo website, for one backtest run. Two layouts
// are read, told apart by the date of the first data line:
// - the older one: dates d-Mon-yy ("7-Mar-05"), newest day first;
// - the one the website serves now: ISO dates (2005-03-07), days in either order (taken from
//   the dates), and "null" prices on days without trading, which are left out.
// Both skip the heading line and take the closing price from the 5th field, written with the
// given decimal separator. A CR before the LF, a last line without LF and empty lines are
// harmless; a field 5 that does not convert, or a line too short to have one, gives price 0.
struct YahooData {
    TGraphArray yahooSeries;            // oldest day first; average1 and average2 start at 0
    std::vector<PackedDate> yahooDates; // parallel: day + month * 32 + two-digit year * 512
    std::string fileName;               // without its folder, Windows-1252
};

// The series read from a file, or why the run stops.
struct YahooRead {
    std::optional<YahooData> data;
    std::string error; // Windows-1252, naming the file (and the line); empty when read
};

// Reads the bytes of a Yahoo file called fileName.
YahooRead readYahooData(std::string_view bytes, const std::string& fileName,
                        char decimalSeparator = '.');

// Reads the Yahoo file at the path: the whole file, then as readYahooData. A file that cannot
// be opened or is empty is an error.
YahooRead loadYahooData(const std::filesystem::path& path, char decimalSeparator = '.');

// Returns the date of entry i as d/m/yy ("7/3/05", "12/4/96").
std::string yahooDateText(const YahooData& data, int i);

} // namespace sv
