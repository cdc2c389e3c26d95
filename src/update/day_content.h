#pragma once

#include "price_answer.h"
#include "result/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sv {

// The decompressed content of one day block, field by field. Live indexes count from the
// first live row at the moment the field is applied.
struct DayContent {
    std::vector<std::pair<std::uint16_t, PackedPrice>> corrections; // previous day's prices
    std::vector<std::uint16_t> leavers; // live indexes of shares leaving today, in order
    std::vector<std::string> newNames;  // shares listed today; sent as NameWidth-byte slots
    std::vector<PackedPrice> prices;    // every remaining live share, new shares last
};

// Returns the day content as bytes (little-endian 16-bit fields, names as 9-byte slots);
// throws std::length_error for a count above 65535.
Bytes encodeDayContent(const DayContent& content);

// Reads a day's content for a store with liveCount live shares before the day. Checks that
// every field lies within the bytes, that correction and leaver indexes name live shares
// (a leaver never one already leaving), and that exactly liveCount - m + a prices follow;
// fails saying which does not.
Result<DayContent> decodeDayContent(const Bytes& bytes, int liveCount);

} // namespace sv
