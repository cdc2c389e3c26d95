#pragma once

#include "result/result.h"
#include "store/constants.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

using Bytes = std::vector<unsigned char>;

// Largest number of market days one answer brings; the client asks again for the rest.
inline constexpr int MaxAnswerDays = 252;
// Status byte the client uses for a request that failed (no answer at all).
inline constexpr int UnreachableStatus = 253;
// Largest answer body the client takes: 252 blocks of at most 65,535 bytes come to about
// 16.5 MB, so anything above 64 MB is not an answer of this server.
inline constexpr std::size_t MaxAnswerBytes = std::size_t{64} << 20;

// One new market day of an answer: its date and its still compressed block
// (little-endian size hint followed by a zlib stream).
struct AnswerDay {
    PackedDate date = 0;
    Bytes block;
};

// A decoded answer of the price server. newDayCount is byte 0: 0 = no new prices yet,
// 1..252 = that many days follow, anything else = no price data.
struct PriceAnswer {
    int newDayCount = 0;
    std::vector<AnswerDay> days; // filled only when 1 <= newDayCount <= 252
};

// Decodes a whole answer body. Every header, length and date is checked against the bytes
// actually received, so a short, garbled, empty or oversized (above MaxAnswerBytes) body
// fails saying what is wrong with the bytes, never reads past the end. Bytes after the last filler
// are not part of the format and are ignored (a server may end its body with a newline). A status
// byte (0 or above 252) gives an answer without days and the bytes after it are not read.
Result<PriceAnswer> decodePriceAnswer(std::string_view body);

// Returns the error of a body above MaxAnswerBytes, as decodePriceAnswer words it.
std::string oversizedAnswerError();

// Inflates a day block (size hint + zlib stream) into the day's content. The stream must
// end within the block and may not unpack to more than 16 MiB; bytes after its end are
// ignored, as zlib itself leaves them. Fails saying what is wrong with the block.
Result<Bytes> inflateDayBlock(const Bytes& block);

// Returns a day block for the content: the little-endian size hint (0 above 65535 bytes)
// and the zlib stream at level 9. The content is the program's own: compressing it can fail
// only when memory runs out, which throws std::runtime_error naming zlib's error.
Bytes compressDayBlock(const Bytes& content);

// Returns an answer body with the given status byte and no days: 0 or 253..255, else
// throws std::invalid_argument.
std::string encodeStatusAnswer(int status);

// Returns the answer body for 1..252 days: header, big-endian block lengths, the blocks,
// each followed by its filler (as many bytes as Lk - 2 has decimal digits). Throws
// std::invalid_argument for no days, more than 252 or a date after 2099, and
// std::length_error for a block outside 2..65535 bytes.
std::string encodePriceAnswer(const std::vector<AnswerDay>& days);

// Number of filler bytes after a block of the given length: the digits of blockLength - 2.
int fillerLength(int blockLength);

} // namespace sv
