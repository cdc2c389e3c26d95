#pragma once

#include "result/result.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sv::server {

// The price file layouts an import reads.
enum class ImportFormat { Auto, Yahoo, Ascii, Closes };

// Why a close is skipped rather than taken.
enum class CloseFault { Zero, Negative, Unreadable, TooHigh, BelowQuarter, OutsideYears, NotDaily };
constexpr std::size_t CloseFaultCount = 7;

// One close read from a file: the share (an index into FileCloses::names), the day (days since
// 1 January 1970), the price in quarter pence and the line it came from (0: the file as a whole).
struct ImportClose {
    int name = 0;
    int day = 0;
    int quarters = 0;
    int line = 0;
};

// Everything one file gives.
struct FileCloses {
    ImportFormat format = ImportFormat::Auto;
    std::vector<std::string> names; // share names, Windows-1252, at most NameWidth bytes
    std::vector<ImportClose> closes;
    std::array<long, CloseFaultCount> skipped{};
};

// The close of a text ("123.4567") or of a float, times `scale` (1 for pence, 100 for pounds),
// rounded to the nearest quarter penny with halves away from zero, or why it is skipped.
struct CloseValue {
    int quarters = 0;
    bool ok = false;
    CloseFault fault = CloseFault::Unreadable;
};
CloseValue closeFromText(std::string_view text, int scale);
CloseValue closeFromFloat(float price, int scale);

// Returns the share name for a ticker or file-name stem: upper-cased, a trailing exchange
// suffix (a dot and one to three letters) dropped. Refused ("where: why") when a quotes file
// would refuse it, e.g. when longer than NameWidth bytes.
Result<std::string> importShareName(std::string_view raw, const std::string& where);

// The share name a Yahoo file's name gives: the leading run of letters, digits and dots of the
// name without its extension ("LLOY.L.csv" and "lloy-l-current-2019-2020.csv" give LLOY).
Result<std::string> yahooShareName(const std::string& fileName, const std::string& label);

// Tells the layout from the file's first line, or refuses the file when it cannot.
Result<ImportFormat> detectImportFormat(std::string_view bytes, const std::string& label);

// Reads one file in the given format (Auto: told from its first line). `fileName` is the
// file's own name (a Yahoo file's share), `label` names it in messages. A line that cannot be
// read refuses the file: "label:line: why".
Result<FileCloses> readImportFile(std::string_view bytes, const std::string& fileName,
                                  const std::string& label, ImportFormat format, int scale);

} // namespace sv::server
