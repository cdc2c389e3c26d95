#pragma once

#include "chart/graph_model.h"
#include "result/result.h"
#include "store/constants.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// A daily price history downloaded from the Yahoo website, for one backtest run. Two layouts
// are read, told apart by the date of the first data line:
// - the older one: dates d-Mon-yy ("7-Mar-05"), newest day first; a file in any other order,
//   or with a date twice, is refused naming the line; prices are written with the decimal
//   separator of the user's locale;
// - the one the website serves now: ISO dates (2005-03-07), days in any order (sorted by
//   date; a date given twice is refused naming the line), prices always written with '.',
//   and "null" prices on days without trading, which are left out.
// Both skip the heading line and take the closing price from the 5th field. Lines end in LF,
// CR LF or CR alone; a last line without its end and empty lines are harmless. A field 5 that
// does not convert, or a line too short to have one, gives price 0; a price below 0 is
// refused naming its line, and so is a file with NUL bytes (UTF-16).
struct YahooData {
    GraphSeries yahooSeries;            // oldest day first; average1 and average2 start at 0
    std::vector<PackedDate> yahooDates; // parallel: day + month * 32 + two-digit year * 512
    std::string fileName;               // without its folder, Windows-1252
};

// The series read from a file, or why the run stops (Windows-1252, naming the file and the
// line).
using YahooRead = Result<YahooData>;

// Reads the bytes of a Yahoo file called fileName; decimalSeparator is the user's locale's,
// used by the older layout only.
YahooRead readYahooData(std::string_view bytes, const std::string& fileName,
                        char decimalSeparator = '.');

// Reads the Yahoo file at the path: the whole file, then as readYahooData. A file that cannot
// be opened (a folder, a FIFO or a device among them, which is never read) or is empty is an
// error.
YahooRead loadYahooData(const std::filesystem::path& path, char decimalSeparator = '.');

// Returns the date of entry i as d/m/yy ("7/3/05", "12/4/96").
std::string yahooDateText(const YahooData& data, int i);

} // namespace sv
