#pragma once

#include <cstdint>

namespace sv {

// Market days held per share: about three years of trading.
inline constexpr int DayCount = 750;
// Most shares a store may hold: the prices file, and the live indexes and counts of the
// price server's day blocks, are unsigned 16-bit numbers.
inline constexpr int MaxShareCount = 0xFFFF;
// Bytes per share-name slot: names are left-aligned and space-filled, no terminator.
inline constexpr int NameWidth = 9;

// Unsigned 16-bit price cell: bits 0-13 whole pence, bits 14-15 quarter pence, 0 = no price.
using PackedPrice = std::uint16_t;
// Unsigned 16-bit date: day + month * 32 + (year - base) * 512.
using PackedDate = std::uint16_t;

// Year base of the market dates in the store; portfolio purchase dates use their own base.
inline constexpr int MarketYearBase = 2000;

} // namespace sv
