#include "yahoo_file.h"

#include "platform/user_file.h"
#include "store/packed.h"
#include "text/cp1252.h"
#include "yahoo_line.h"

#include <algorithm>

namespace sv {

namespace {

struct DataLine {
    std::string_view text;
    int number = 0; // 1 is the heading
};

// Splits the bytes into lines at each LF, CR LF or lone CR (some programs end lines with CR
// alone), reads a last line without a line end, and leaves out the heading and empty lines.
std::vector<DataLine> dataLines(std::string_view bytes) {
    std::vector<DataLine> lines;
    int number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view text = bytes.substr(start, end - start);
        ++number;
        if (number > 1 && !text.empty()) lines.push_back({text, number});
        start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

// One trading day read, with the line it came from.
struct Day {
    GraphPoint point;
    PackedDate date = 0;
    long key = 0;
    const DataLine* line = nullptr;
};

std::string dateField(const DataLine& line) {
    return std::string(line.text.substr(0, line.text.find(',')));
}

Failure lineError(const std::string& fileName, const DataLine& line, const std::string& error) {
    return Failure{"\"" + fileName + "\", line " + std::to_string(line.number) + ": " + error +
                   "."};
}

// A day whose month name was not found (month 0) has no place in the order: it is left
// where the file put it, as the older reader did.
bool ordered(const Day& day) {
    return (day.key / 100) % 100 != 0;
}

// The older layout's years have two digits: each is taken in the century that puts it
// nearest the year of the line before, so that a file running from 2000 back into 1999
// stays in order.
void giveCenturies(std::vector<Day>& days) {
    long previousYear = -1;
    for (Day& day : days) {
        const long twoDigits = day.key / 10000;
        long year = 2000 + twoDigits;
        if (previousYear >= 0) {
            year = previousYear - previousYear % 100 + twoDigits;
            if (year - previousYear > 50) year -= 100;
            if (previousYear - year > 50) year += 100;
        }
        previousYear = year;
        day.key += (year - twoDigits) * 10000;
    }
}

// The older layout lists the newest day first, as Yahoo wrote it; a file in any other order
// would run the backtest backwards, so it is refused at the first day out of place.
Result<void> checkNewestFirst(const std::string& fileName, const std::vector<Day>& days) {
    const Day* before = nullptr;
    for (const Day& day : days) {
        if (!ordered(day)) continue;
        if (before && day.key == before->key)
            return lineError(fileName, *day.line,
                             "the date " + dateField(*day.line) + " is on line " +
                                 std::to_string(before->line->number) + " too");
        if (before && day.key > before->key)
            return lineError(fileName, *day.line,
                             dateField(*day.line) + " comes after " + dateField(*before->line) +
                                 " of line " + std::to_string(before->line->number) +
                                 ", but a file with dates like 7-Mar-05 lists the newest day "
                                 "first");
        before = &day;
    }
    return {};
}

// The ISO layout comes in either order (and a file put together by hand in any): the days
// are sorted by date, and a date given twice is refused.
Result<void> sortByDate(const std::string& fileName, std::vector<Day>& days) {
    // Equal dates keep the file's order, so the later line is the one named. The line number
    // breaks ties rather than a stable sort, which would take a buffer from the heap.
    std::sort(days.begin(), days.end(), [](const Day& a, const Day& b) {
        return a.key != b.key ? a.key < b.key : a.line->number < b.line->number;
    });
    for (std::size_t i = 1; i < days.size(); ++i)
        if (days[i].key == days[i - 1].key)
            return lineError(fileName, *days[i].line,
                             "the date " + dateField(*days[i].line) + " is on line " +
                                 std::to_string(days[i - 1].line->number) + " too");
    return {};
}

} // namespace

YahooRead readYahooData(std::string_view bytes, const std::string& fileName,
                        char decimalSeparator) {
    if (bytes.empty()) return Failure{"The file \"" + fileName + "\" is empty."};
    // A UTF-16 file (as some spreadsheets save) holds a NUL in every other byte; quoting its
    // lines would cut every message short at the first one.
    if (bytes.find('\0') != std::string_view::npos)
        return Failure{"The file \"" + fileName +
                       "\" holds NUL bytes, as a UTF-16 file does: it must be a "
                       "text file of 8-bit characters."};
    const std::vector<DataLine> lines = dataLines(bytes);
    const YahooLayout layout =
        lines.empty() ? YahooLayout::Legacy : yahooLayoutOf(lines.front().text);
    std::vector<Day> days;
    for (const DataLine& line : lines) {
        const Result<YahooLine> read = readYahooLine(line.text, layout, decimalSeparator);
        if (!read) return lineError(fileName, line, read.error());
        if (!read->noTrading)
            days.push_back({{read->price, 0, 0}, read->date, read->dayKey, &line});
    }
    Result<void> order;
    if (layout == YahooLayout::Legacy) {
        giveCenturies(days);
        order = checkNewestFirst(fileName, days);
        std::reverse(days.begin(), days.end());
    } else {
        order = sortByDate(fileName, days);
    }
    if (!order) return order.failure();
    YahooData data;
    data.fileName = fileName;
    for (const Day& day : days) {
        data.yahooSeries.push_back(day.point);
        data.yahooDates.push_back(day.date);
    }
    return data;
}

YahooRead loadYahooData(const std::filesystem::path& path, char decimalSeparator) {
    const std::u8string u8name = path.filename().u8string();
    const std::string fileName = utf8ToCp1252(std::string(u8name.begin(), u8name.end()));
    // A folder, a FIFO or a device is refused unread: a FIFO would keep the run waiting.
    const auto bytes = platform::readUserText(path);
    if (!bytes) {
        const std::u8string u8path = path.u8string();
        return Failure{"Cannot open the file \"" +
                       utf8ToCp1252(std::string(u8path.begin(), u8path.end())) + "\"."};
    }
    return readYahooData(*bytes, fileName, decimalSeparator);
}

std::string yahooDateText(const YahooData& data, int i) {
    return dateText(data.yahooDates[static_cast<std::size_t>(i)]);
}

} // namespace sv
