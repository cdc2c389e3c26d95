/*
 * Reads the bytes of one price file into closes with numbered names and prices in whole quarter
 * pence. The layout is given by the caller or told from the first line with content, and the
 * reader for that layout passes its rows through a Collector. A row layout, date or name that
 * cannot be read refuses the whole file, while a close that cannot be used is skipped and counted
 * under its fault. Prices in text and prices in floats are rounded separately and then meet in one
 * range check.
 */
#include "import_readers.h"

#include "backtest/yahoo/yahoo_file.h"
#include "market/market_calendar.h"
#include "quotes_csv.h"
#include "store/constants.h"
#include "store/packed.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

namespace sv::server {

namespace {

constexpr int MaxQuarters = 0xFFFF; // 16383.75p, the largest price a cell holds
constexpr int FirstYear = 2000;     // a market date holds the years 2000 to 2099 in an answer
constexpr int LastYear = 2099;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Empty text is not digits, so a caller that allows an empty part has to test for that first.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // The byte is taken as unsigned because std::tolower is undefined for most negative values,
    // which a char above 127 can be.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string at(const std::string& label, int line) {
    return label + ":" + std::to_string(line);
}

// The file's lines without their ends: LF, CR LF, or CR alone in a file without LF.
class Lines {
  public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {
        // A UTF-8 byte order mark would otherwise become part of the first field and hide a
        // header. The lines handed out are views into these bytes, which must outlive them.
        if (bytes_.starts_with("\xEF\xBB\xBF")) bytes_.remove_prefix(3);
        end_ = bytes_.find('\n') == std::string_view::npos ? '\r' : '\n';
    }
    // The next line that is not blank, its number and whether it is the first such line;
    // false at the end.
    bool nextContent(std::string_view& line, int& number, bool& first) {
        // Blank lines are passed over but still counted, so the numbers in messages match the
        // file.
        while (next(line, number))
            if (!trimmed(line).empty()) {
                // The exchange gives back the old flag while setting it, so first is true once,
                // even when blank lines come before the header.
                first = !std::exchange(seenContent_, true);
                return true;
            }
        return false;
    }
    // The next line and its number; false at the end.
    bool next(std::string_view& line, int& number) {
        if (start_ >= bytes_.size()) return false;
        // A last line without an end is cut at the file's size; start_ then lies past the end and
        // the next call returns false.
        const std::size_t end = std::min(bytes_.find(end_, start_), bytes_.size());
        line = bytes_.substr(start_, end - start_);
        // Takes off the CR that remains when a CR LF file is split at its LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start_ = end + 1;
        number = ++number_;
        return true;
    }

  private:
    std::string_view bytes_;
    char end_ = '\n';
    std::size_t start_ = 0;
    int number_ = 0;
    bool seenContent_ = false;
};

// Gives at least one field even for an empty line, so callers may use front(). The line "a, b,,"
// gives a, b and two empty fields; quotes have no meaning here.
std::vector<std::string_view> splitCommas(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(trimmed(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// Rewrites 20240315 as 2024-03-15 and leaves the judgement of month and day to parseIsoDate.
std::optional<CalendarDate> compactDate(std::string_view text) {
    if (text.size() != 8 || !allDigits(text)) return std::nullopt;
    const std::string iso = std::string(text.substr(0, 4)) + "-" + std::string(text.substr(4, 2)) +
                            "-" + std::string(text.substr(6, 2));
    return parseIsoDate(iso);
}

// Collects a file's closes, numbering its names.
class Collector {
  public:
    explicit Collector(FileCloses& file) : file_(file) {}

    // The tests run in order and the first one that fails is counted, so a row adds to one fault
    // at most. A name is numbered only when a close passes them all, so a share whose closes are
    // all skipped does not appear in the file's names.
    void add(const std::string& name, const CalendarDate& date, const CloseValue& close, int line) {
        if (date.year < FirstYear || date.year > LastYear) return skip(CloseFault::OutsideYears);
        // A month name a Yahoo file misspells gives month 0: no day to place the close on.
        if (!isValidDate(date)) return skip(CloseFault::Unreadable);
        if (!close.ok) return skip(close.fault);
        auto [it, added] = index_.emplace(name, static_cast<int>(file_.names.size()));
        if (added) file_.names.push_back(name);
        file_.closes.push_back(
            {it->second, static_cast<int>(daysFromCivil(date)), close.quarters, line});
    }
    void skip(CloseFault fault) { ++file_.skipped[static_cast<std::size_t>(fault)]; }

    // Reads a name once per distinct text: a file of one ticker repeats it on every line.
    Result<std::string> name(std::string_view raw, const std::string& label, int line) {
        // Only the previous text is remembered, so a file that alternates between tickers has its
        // names read again at each change.
        if (!lastRaw_ || raw != *lastRaw_) {
            Result<std::string> name = importShareName(raw, at(label, line));
            if (!name) return name;
            lastName_ = std::move(*name);
            lastRaw_ = std::string(raw);
        }
        return lastName_;
    }

  private:
    FileCloses& file_;
    std::unordered_map<std::string, int> index_;
    // No sentinel text: any bytes, "\x01" too, may be a file's first ticker.
    std::optional<std::string> lastRaw_;
    std::string lastName_;
};

Result<void> readAscii(std::string_view bytes, const std::string& label, int scale,
                       FileCloses& file) {
    Collector collector(file);
    Lines lines(bytes);
    std::string_view line;
    int number = 0;
    bool first = false;
    while (lines.nextContent(line, number, first)) {
        // The header is optional and is dropped only as the first line with content.
        if (first && trimmed(line).starts_with('<')) continue;
        const std::vector<std::string_view> fields = splitCommas(line);
        std::string_view ticker, date, close;
        // The number of fields tells the two layouts apart. Ten fields include a period, with the
        // date third and the close eighth; seven have no period and are taken as daily, with the
        // date second and the close sixth.
        if (fields.size() == 10) {
            // A row of another period is counted and passed over before its date and name are
            // read, so neither can refuse the file.
            if (lowered(fields[1]) != "d") {
                collector.skip(CloseFault::NotDaily);
                continue;
            }
            ticker = fields[0], date = fields[2], close = fields[7];
        } else if (fields.size() == 7) {
            ticker = fields[0], date = fields[1], close = fields[5];
        } else {
            return Failure{at(label, number) +
                           ": expected <TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,"
                           "<CLOSE>,<VOL>,<OPENINT> or <TICKER>,<DTYYYYMMDD>,<OPEN>,<HIGH>,"
                           "<LOW>,<CLOSE>,<VOL>"};
        }
        const std::optional<CalendarDate> day = compactDate(date);
        if (!day)
            return Failure{at(label, number) + ": the date \"" + std::string(date) +
                           "\" is not a date yyyymmdd"};
        const Result<std::string> name = collector.name(ticker, label, number);
        if (!name) return name.failure();
        collector.add(*name, *day, closeFromText(close, scale), number);
    }
    return {};
}

bool isClosesHeader(const std::vector<std::string>& fields) {
    return fields.size() == 3 && lowered(fields[0]) == "date" && lowered(fields[1]) == "name" &&
           lowered(fields[2]) == "close";
}

Result<void> readCloses(std::string_view bytes, const std::string& label, int scale,
                        FileCloses& file) {
    Collector collector(file);
    Lines lines(bytes);
    std::string_view line;
    int number = 0;
    bool first = false;
    while (lines.nextContent(line, number, first)) {
        const Result<std::vector<std::string>> fields = splitCsvLine(line);
        if (!fields) return Failure{at(label, number) + ": " + fields.error()};
        if (first && isClosesHeader(*fields)) continue;
        if (fields->size() != 3) return Failure{at(label, number) + ": expected date,name,close"};
        const std::optional<CalendarDate> day = parseIsoDate((*fields)[0]);
        if (!day)
            return Failure{at(label, number) + ": the date \"" + (*fields)[0] +
                           "\" is not a date YYYY-MM-DD"};
        const Result<std::string> name = collector.name((*fields)[1], label, number);
        if (!name) return name.failure();
        collector.add(*name, *day, closeFromText((*fields)[2], scale), number);
    }
    return {};
}

// A Yahoo date holds a two-digit year: the latest century that does not put it after next year.
CalendarDate yahooDate(PackedDate packed) {
    // When the current year is 2025, the field 26 gives 2026, while 27 would give 2027 and so
    // becomes 1927. The collector then skips such a year as outside its range.
    const DateParts parts = unpackDate(packed);
    const int thisYear = today().year;
    int year = 2000 + parts.yearField;
    while (year > thisYear + 1)
        year -= 100;
    return {year, parts.month, parts.day};
}

Result<void> readYahoo(std::string_view bytes, const std::string& fileName,
                       const std::string& label, int scale, FileCloses& file) {
    // Yahoo files write prices with '.' whatever the locale.
    const YahooRead read = readYahooData(bytes, fileName, '.');
    if (!read) return Failure{label + ": " + read.error()};
    // The share's name is taken from the file's name, once for all the rows.
    const Result<std::string> name = yahooShareName(fileName, label);
    if (!name) return name.failure();
    Collector collector(file);
    const YahooData& data = *read;
    for (std::size_t i = 0; i < data.yahooDates.size(); ++i)
        collector.add(*name, yahooDate(data.yahooDates[i]),
                      closeFromFloat(data.yahooSeries[i].price, scale), 0);
    return {};
}

// A whole number of quarter pence as a close, or why it cannot be one (exact: the callers'
// counts stay far below 2^53).
CloseValue closeOfQuarters(double quarters) {
    CloseValue value;
    // The count is rounded already, so a price of an eighth of a penny has become 1 and passes.
    // Zero must not get through, because a cell of 0 means no price.
    if (quarters < 1) {
        value.fault = CloseFault::BelowQuarter;
    } else if (quarters > MaxQuarters) {
        value.fault = CloseFault::TooHigh;
    } else {
        value.quarters = static_cast<int>(quarters);
        value.ok = true;
    }
    return value;
}

} // namespace

// Counts in whole numbers so that halves round exactly; scale is the pence in one unit of the
// text. With scale 100, "1.23125" gives 400 quarters for the 1. The fraction gives 23125 * 400 /
// 100000, which is 92 with 50000 left over; that is half the unit, so one more is added and the
// result is 493.
CloseValue closeFromText(std::string_view text, int scale) {
    text = trimmed(text);
    CloseValue value;
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    // One side of the point may be empty, so ".5" and "12." are read, but "." and "-" are not.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !allDigits(whole)) ||
        (!fraction.empty() && !allDigits(fraction)))
        return value; // unreadable
    // Leading zeros go before the length is tested, so "0000000012" is not taken for a huge price.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    // Digits after the ninth are cut off, which bounds the products below. A fraction whose first
    // nine digits are zeros therefore counts as zero.
    if (fraction.size() > 9) fraction = fraction.substr(0, 9);
    // Ten digits or more are far beyond a cell's range, so the fault is settled without building
    // the number.
    if (whole.size() > 9) {
        value.fault = negative ? CloseFault::Negative : CloseFault::TooHigh;
        return value;
    }
    long long wholePart = 0, fractionPart = 0, unit = 1;
    for (const char c : whole)
        wholePart = wholePart * 10 + (c - '0');
    for (const char c : fraction) {
        fractionPart = fractionPart * 10 + (c - '0');
        unit *= 10;
    }
    // Tested before the sign, so "-0.00" is counted as zero and not as negative.
    if (wholePart == 0 && fractionPart == 0) {
        value.fault = CloseFault::Zero;
        return value;
    }
    if (negative) {
        value.fault = CloseFault::Negative;
        return value;
    }
    // Quarters of the fraction, rounded half away from zero; exact in 64 bits.
    const long long fractionQuarters = fractionPart * scale * 4;
    const long long quarters = wholePart * scale * 4 + fractionQuarters / unit +
                               (2 * (fractionQuarters % unit) >= unit ? 1 : 0);
    return closeOfQuarters(static_cast<double>(quarters));
}

CloseValue closeFromFloat(float price, int scale) {
    CloseValue value;
    // NaN fails every comparison, so it would pass all the range tests below and reach the
    // conversion to int.
    if (std::isnan(price)) return value;
    if (price == 0) {
        value.fault = CloseFault::Zero;
        return value;
    }
    if (price < 0) {
        value.fault = CloseFault::Negative;
        return value;
    }
    // At scale 100 a float just short of 1.23125 may give 492.49998 quarters. Adding 0.5 and about
    // 0.00005 brings it to just over 493, and the floor makes it 493, as the text path does.
    const double quarters = static_cast<double>(price) * scale * 4;
    // A float is within 2^-24 of the text it was read from: a text exactly on a half
    // (e.g. "1.23125" pounds) must still round away from zero.
    return closeOfQuarters(std::floor(quarters + 0.5 + quarters * 1e-7));
}

Result<std::string> importShareName(std::string_view raw, const std::string& where) {
    std::string name(trimmed(raw));
    // Only ASCII letters are raised; bytes from 0x80 up may be parts of a longer UTF-8 character,
    // which changing them singly would break.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    // An ending of one to three letters after the last dot is taken off, so "abc.l" becomes ABC.
    // "ABC.1" keeps its digit, and ".L" stays whole because nothing stands before the dot.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot - 1 >= 1 &&
        name.size() - dot - 1 <= 3 &&
        std::all_of(name.begin() + static_cast<long>(dot) + 1, name.end(),
                    [](unsigned char c) { return std::isalpha(c) != 0; }))
        name.resize(dot);
    Result<std::string> bytes = shareNameBytes(name);
    if (!bytes) return Failure{where + ": " + bytes.error()};
    return bytes;
}

Result<std::string> yahooShareName(const std::string& fileName, const std::string& label) {
    // The extension is removed first, and then the name runs to the first character that is not a
    // letter, digit or dot. "abc.l_daily.csv" gives the run "abc.l" and the name ABC. Left on, the
    // extension of "abc.l.csv" would be the ending that importShareName removes, and the name
    // would stay ABC.L.
    const auto dot = fileName.rfind('.');
    const std::string stem =
        dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    const auto end = std::find_if(stem.begin(), stem.end(),
                                  [](unsigned char c) { return !(std::isalnum(c) || c == '.'); });
    const std::string run(stem.begin(), end);
    if (run.empty())
        return Failure{label + ": the file's name does not start with the share's name "
                               "(letters, digits and dots)"};
    return importShareName(run, label);
}

Result<ImportFormat> detectImportFormat(std::string_view bytes, const std::string& label) {
    Lines lines(bytes);
    std::string_view line;
    int number = 0;
    bool first = false;
    // The result needs no test: without any content the line is blank, splitCommas still gives one
    // field, and the function ends in its failure.
    lines.nextContent(line, number, first);
    const std::vector<std::string_view> fields = splitCommas(line);
    const std::string head = lowered(fields.front());
    if (head.starts_with("<ticker>")) return ImportFormat::Ascii;
    if (fields.size() == 3 && head == "date" && lowered(fields[1]) == "name" &&
        lowered(fields[2]) == "close")
        return ImportFormat::Closes;
    // Five fields or more keep a short header that merely starts with "date" from being taken for
    // Yahoo's.
    if (head == "date" && fields.size() >= 5) return ImportFormat::Yahoo;
    // Without a header the place of the date decides. There is no such test for Yahoo rows, so a
    // Yahoo file without its header needs the format to be given.
    if ((fields.size() == 10 && compactDate(fields[2])) ||
        (fields.size() == 7 && compactDate(fields[1])))
        return ImportFormat::Ascii;
    if (fields.size() == 3 && parseIsoDate(fields[0])) return ImportFormat::Closes;
    return Failure{at(label, number) +
                   ": the layout cannot be told from this line; give --format yahoo, ascii "
                   "or closes"};
}

Result<FileCloses> readImportFile(std::string_view bytes, const std::string& fileName,
                                  const std::string& label, ImportFormat format, int scale) {
    // In UTF-16 every ASCII character has a zero byte, so this test finds such files before a
    // reader meets them.
    if (bytes.find('\0') != std::string_view::npos)
        return Failure{label + ": a UTF-16 or binary file; save it as UTF-8 or plain text"};
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Failure{label + ": the file is empty"};
    FileCloses file;
    if (format == ImportFormat::Auto) {
        const Result<ImportFormat> told = detectImportFormat(bytes, label);
        if (!told) return told.failure();
        format = *told;
    }
    // The layout told replaces Auto here, so the import counts the file under the layout it was
    // read in.
    file.format = format;
    Result<void> read;
    switch (format) {
    case ImportFormat::Yahoo:
        read = readYahoo(bytes, fileName, label, scale, file);
        break;
    case ImportFormat::Ascii:
        read = readAscii(bytes, label, scale, file);
        break;
    // This is the closes layout, the one that remains once Auto has been settled.
    default:
        read = readCloses(bytes, label, scale, file);
        break;
    }
    if (!read) return read.failure();
    return file;
}

} // namespace sv::server
