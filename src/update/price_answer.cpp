#include "price_answer.h"

#include "store/packed.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace sv {

namespace {

constexpr std::size_t HeaderSize = 8; // six date digits + big-endian block length
constexpr std::size_t HintSize = 2;
constexpr std::size_t InflateCap = 16u << 20; // no real day comes near this
constexpr std::size_t ReserveCap = 1u << 20;  // the hint is the server's word, not a promise

std::string answerError(const std::string& what) {
    return "The price server's answer " + what;
}

std::string dayOf(std::size_t k, std::size_t n) {
    return "day " + std::to_string(k + 1) + " of " + std::to_string(n);
}

int twoDigits(unsigned char high, unsigned char low) {
    return (high - '0') * 10 + (low - '0');
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Returns the packed date of six YYMMDD digits, or nothing when they are not a plausible date.
std::optional<PackedDate> parseDate(const unsigned char* digits) {
    if (!std::all_of(digits, digits + 6, isDigit)) return std::nullopt;
    const int year = twoDigits(digits[0], digits[1]);
    const int month = twoDigits(digits[2], digits[3]);
    const int day = twoDigits(digits[4], digits[5]);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return packDate(day, month, year);
}

// Whether the body begins as text rather than as a price answer (an error page, a message):
// a count that is a printable character, then printable characters where the first date's
// digits belong, one at least not a digit.
bool beginsAsText(const unsigned char* bytes, std::size_t size) {
    const auto printable = [](unsigned char c) {
        return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n';
    };
    const std::size_t end = std::min<std::size_t>(size, 7);
    return end >= 2 && std::all_of(bytes, bytes + end, printable) &&
           !std::all_of(bytes + 1, bytes + end, isDigit);
}

// Reads the date and block length of each of the answer's days; refused with what is wrong.
Result<void> readHeaders(const unsigned char* bytes, std::size_t size, PriceAnswer& answer,
                         std::vector<std::size_t>& lengths) {
    const auto n = static_cast<std::size_t>(answer.newDayCount);
    answer.days.resize(n);
    lengths.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t header = 1 + HeaderSize * k;
        const bool whole = header + HeaderSize <= size;
        const auto date = whole ? parseDate(bytes + header) : std::nullopt;
        if (k == 0 && !date && beginsAsText(bytes, size)) return Failure{"is not a price answer."};
        if (!whole) return Failure{"ends early (header of " + dayOf(k, n) + ")."};
        if (!date) return Failure{"has an invalid date for " + dayOf(k, n) + "."};
        if (k > 0 && *date <= answer.days[k - 1].date)
            return Failure{"has its days out of date order (" + dayOf(k, n) + ")."};
        answer.days[k].date = *date;
        lengths[k] = std::size_t{bytes[header + 6]} << 8 | bytes[header + 7];
    }
    return {};
}

// Takes each day's block and skips its filler; whatever follows the last filler is ignored.
Result<void> readBlocks(const unsigned char* bytes, std::size_t size,
                        const std::vector<std::size_t>& lengths, PriceAnswer& answer) {
    const std::size_t n = lengths.size();
    std::size_t pos = 1 + HeaderSize * n;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t length = lengths[k];
        if (length < HintSize)
            return Failure{"has a block too short for its size hint (" + dayOf(k, n) + ")."};
        const std::size_t end =
            pos + length + static_cast<std::size_t>(fillerLength(static_cast<int>(length)));
        if (end > size) return Failure{"ends early (" + dayOf(k, n) + ")."};
        answer.days[k].block.assign(bytes + pos, bytes + pos + length);
        pos = end;
    }
    return {};
}

void appendDateDigits(std::string& out, PackedDate date) {
    const DateParts p = unpackDate(date);
    if (p.yearField > 99 || p.month < 1 || p.month > 12 || p.day < 1)
        throw std::invalid_argument("a market date does not fit six YYMMDD digits");
    for (int field : {p.yearField, p.month, p.day}) {
        out += static_cast<char>('0' + field / 10);
        out += static_cast<char>('0' + field % 10);
    }
}

// Ends the inflate stream whichever way the loop leaves.
struct InflateStream {
    z_stream zs{};
    bool started = false;
    ~InflateStream() {
        if (started) inflateEnd(&zs);
    }
};

Failure inflateError(const std::string& what) {
    return Failure{what};
}

} // namespace

int fillerLength(int blockLength) {
    return static_cast<int>(std::to_string(blockLength - 2).size());
}

std::string oversizedAnswerError() {
    return answerError("is larger than " + std::to_string(MaxAnswerBytes >> 20) + " MB.");
}

Result<PriceAnswer> decodePriceAnswer(std::string_view body) {
    if (body.empty()) return Failure{answerError("is empty.")};
    if (body.size() > MaxAnswerBytes) return Failure{oversizedAnswerError()};
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    PriceAnswer answer;
    answer.newDayCount = bytes[0];
    // Any other value is a status: no days follow and the rest is not read.
    if (answer.newDayCount == 0 || answer.newDayCount > MaxAnswerDays) return answer;

    std::vector<std::size_t> lengths;
    Result<void> read = readHeaders(bytes, body.size(), answer, lengths);
    if (read) read = readBlocks(bytes, body.size(), lengths, answer);
    if (!read) return Failure{answerError(read.error())};
    return answer;
}

Result<Bytes> inflateDayBlock(const Bytes& block) {
    if (block.size() < HintSize) return inflateError("The day's block is too short.");
    const std::size_t hint = block[0] | std::size_t{block[1]} << 8;

    InflateStream stream;
    if (inflateInit(&stream.zs) != Z_OK) return inflateError("The day's block cannot be unpacked.");
    stream.started = true;
    z_stream& zs = stream.zs;
    zs.next_in = const_cast<Bytef*>(block.data() + HintSize);
    zs.avail_in = static_cast<uInt>(block.size() - HintSize);

    Bytes out(std::clamp<std::size_t>(hint + 1, 256, ReserveCap));
    std::size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= InflateCap)
                return inflateError("The day's block unpacks to more than 16 MiB.");
            out.resize(std::min(out.size() * 2, InflateCap));
        }
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && zs.avail_in > 0) continue; // only short of output room
        if (rc == Z_BUF_ERROR) return inflateError("The day's compressed prices end early.");
        if (rc == Z_MEM_ERROR) return inflateError("There is not enough memory to unpack a day.");
        return inflateError("The day's compressed prices are corrupt.");
    }
    // Bytes after the end of the stream (zs.avail_in) are not part of the content.
    out.resize(produced);
    return out;
}

Bytes compressDayBlock(const Bytes& content) {
    const std::size_t hint = content.size() <= 0xFFFF ? content.size() : 0;
    uLongf streamSize = compressBound(static_cast<uLong>(content.size()));
    Bytes block(HintSize + streamSize);
    block[0] = static_cast<unsigned char>(hint & 0xFF);
    block[1] = static_cast<unsigned char>(hint >> 8);
    // The buffer is compressBound's size, so only a lack of memory can stop zlib.
    if (const int rc = compress2(block.data() + HintSize, &streamSize, content.data(),
                                 static_cast<uLong>(content.size()), 9);
        rc != Z_OK)
        throw std::runtime_error(std::string("zlib cannot compress a day's content: ") +
                                 zError(rc));
    block.resize(HintSize + streamSize);
    return block;
}

std::string encodeStatusAnswer(int status) {
    if (status < 0 || status > 255 || (status >= 1 && status <= MaxAnswerDays))
        throw std::invalid_argument("a status answer needs 0 or 253..255");
    return std::string(1, static_cast<char>(status));
}

std::string encodePriceAnswer(const std::vector<AnswerDay>& days) {
    if (days.empty() || days.size() > MaxAnswerDays)
        throw std::invalid_argument("an answer holds 1 to 252 days");
    std::string out(1, static_cast<char>(days.size()));
    for (const AnswerDay& day : days) {
        if (day.block.size() < HintSize || day.block.size() > 0xFFFF)
            throw std::length_error("a day block must be 2 to 65535 bytes long");
        appendDateDigits(out, day.date);
        out += static_cast<char>(day.block.size() >> 8);
        out += static_cast<char>(day.block.size() & 0xFF);
    }
    for (const AnswerDay& day : days) {
        out.append(day.block.begin(), day.block.end());
        // The filler is never read; spaces keep a dumped answer readable.
        out.append(static_cast<std::size_t>(fillerLength(static_cast<int>(day.block.size()))), ' ');
    }
    return out;
}

} // namespace sv
