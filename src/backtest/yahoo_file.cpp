#include "yahoo_file.h"

#include "store/packed.h"
#include "store/user_file.h"
#include "text/cp1252.h"
#include "yahoo_line.h"

#include <algorithm>

namespace sv {

namespace {

struct DataLine {
    std::string_view text;
    int number = 0; // 1 is the heading
};

// Splits the bytes at each LF, drops a CR before it, reads a last line without LF, and
// leaves out the heading and empty lines.
std::vector<DataLine> dataLines(std::string_view bytes) {
    std::vector<DataLine> lines;
    int number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        ++number;
        if (number > 1 && !text.empty()) lines.push_back({text, number});
        start = end + 1;
    }
    return lines;
}

} // namespace

YahooRead readYahooData(std::string_view bytes, const std::string& fileName,
                        char decimalSeparator) {
    if (bytes.empty()) return {std::nullopt, "The file \"" + fileName + "\" is empty."};
    const std::vector<DataLine> lines = dataLines(bytes);
    const YahooLayout layout =
        lines.empty() ? YahooLayout::Legacy : yahooLayoutOf(lines.front().text);
    YahooData data;
    data.fileName = fileName;
    std::vector<long> keys;
    for (const DataLine& line : lines) {
        const YahooLine read = readYahooLine(line.text, layout, decimalSeparator);
        if (!read.error.empty())
            return {std::nullopt, "\"" + fileName + "\", line " + std::to_string(line.number) +
                                      ": " + read.error + "."};
        if (read.noTrading) continue;
        data.yahooSeries.push_back({read.price, 0, 0});
        data.yahooDates.push_back(read.date);
        keys.push_back(read.dayKey);
    }
    // The older layout is newest first; the newer one says by its dates.
    const bool newestFirst =
        layout == YahooLayout::Legacy || (!keys.empty() && keys.front() > keys.back());
    if (newestFirst) {
        std::reverse(data.yahooSeries.begin(), data.yahooSeries.end());
        std::reverse(data.yahooDates.begin(), data.yahooDates.end());
    }
    return {std::move(data), {}};
}

YahooRead loadYahooData(const std::filesystem::path& path, char decimalSeparator) {
    const std::u8string u8name = path.filename().u8string();
    const std::string fileName = utf8ToCp1252(std::string(u8name.begin(), u8name.end()));
    // A folder, a FIFO or a device is refused unread: a FIFO would keep the run waiting.
    std::string bytes;
    if (const int error = readUserFile(path, bytes); error != 0) {
        const std::u8string u8path = path.u8string();
        return {std::nullopt, "Cannot open the file \"" +
                                  utf8ToCp1252(std::string(u8path.begin(), u8path.end())) + "\"."};
    }
    return readYahooData(bytes, fileName, decimalSeparator);
}

std::string yahooDateText(const YahooData& data, int i) {
    return dateText(data.yahooDates[static_cast<std::size_t>(i)]);
}

} // namespace sv
