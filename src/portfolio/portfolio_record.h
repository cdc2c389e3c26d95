#pragma once

#include "portfolio_field.h"
#include "store/constants.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sv {

// The three portfolio file layouts. Only Current is written; the older two are still read.
enum class PortfolioLayout {
    Current,     // 5-byte header (4-bit column entries), 17-byte records
    ShortHeader, // 4-byte header (3-bit entries for fields 0..6), 13-byte records, no number held
    Headerless,  // 12-byte records: length byte 9, name, price paid; identity column map
};

// One holding as a file stores it. Fields a layout lacks read as 0.
struct PortfolioRecord {
    std::string name;            // NameWidth bytes, blank-padded
    PackedPrice pricePaid = 0;   // 0 = none
    PackedDate purchaseDate = 0; // year base 1950, 0 = none
    std::int32_t numberHeld = 0;
};

inline constexpr std::size_t CurrentHeaderSize = 5;
inline constexpr std::size_t CurrentRecordSize = 17;

// Byte length of a current-layout file of n holdings.
constexpr std::size_t portfolioFileSize(std::size_t holdings) {
    return CurrentHeaderSize + CurrentRecordSize * holdings;
}

// Start-up offers only portfolio files below this size: 587 holdings in the current layout.
inline constexpr std::uintmax_t ListedPortfolioSizeLimit = 10000;

constexpr bool isListedPortfolioSize(std::uintmax_t bytes) {
    return bytes < ListedPortfolioSizeLimit;
}

// What a file's first bytes say about the rest.
struct PortfolioHeader {
    PortfolioLayout layout = PortfolioLayout::Current;
    std::size_t size = 0; // header bytes before the first record
    std::size_t recordSize = 0;
    PortfolioColumnMap map = identityColumnMap(); // as stored; may be invalid in a damaged file
};

// Returns the header of a file starting with these bytes, or nothing when they are too few
// to tell (under 4 bytes, or a current-layout header cut after its word).
std::optional<PortfolioHeader> readPortfolioHeader(const unsigned char* bytes, std::size_t size);

// Returns the record of the layout at `bytes` (recordSize bytes of the header's layout).
PortfolioRecord readPortfolioRecord(PortfolioLayout layout, const unsigned char* bytes);

// Appends the current-layout header of the map and one record.
void putPortfolioHeader(std::vector<unsigned char>& out, const PortfolioColumnMap& map);
void putPortfolioRecord(std::vector<unsigned char>& out, const PortfolioRecord& record);

} // namespace sv
