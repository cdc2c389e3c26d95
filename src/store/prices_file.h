#pragma once

#include "price_store.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sv {

inline constexpr const char* CurrentPricesFile = "stockvane.dat";
inline constexpr const char* BackupPricesFile = "stockvane.bak";

// Byte length of a prices file holding shareCount rows.
constexpr std::size_t pricesFileSize(std::size_t shareCount) {
    return 1504 + 1509 * shareCount;
}

// Returns why the store cannot be written as a prices file (more than MaxShareCount
// shares, counts that disagree), or an empty string.
std::string pricesFileFault(const PriceStore& store);

// Returns the store in the prices file layout (little-endian counts, names, dates, rows).
// Throws std::runtime_error with pricesFileFault's text for a store the layout cannot hold.
std::vector<unsigned char> serialisePrices(const PriceStore& store);

// Returns the store held by the bytes, or nothing when they are not a whole, consistent
// prices file (wrong length, more delisted rows than rows).
std::optional<PriceStore> parsePrices(const std::vector<unsigned char>& bytes);

// A prices file read, or why it could not be.
struct PricesRead {
    std::optional<PriceStore> store;
    // Empty when read; else a clause for a message: "it does not exist", "there is no
    // permission to read it", "it is damaged: 4000 bytes long where the 2 shares it counts
    // need 4522", "it is damaged: it counts 3 delisted shares among 2", ...
    std::string reason;
};

// Reads a prices file; a folder, a FIFO or a device in its place is refused unread.
PricesRead loadPricesFile(const std::filesystem::path& path);

// Returns the store read from a prices file, or nothing when it is missing or damaged.
std::optional<PriceStore> readPricesFile(const std::filesystem::path& path);

// Loads stockvane.dat (useCurrent) or stockvane.bak from the folder into the store and
// returns true. On failure returns false, sets *reason (when given) to why, and leaves the
// store exactly as it was.
bool getPricesFile(const std::filesystem::path& folder, bool useCurrent, PriceStore& store,
                   std::string* reason = nullptr);

// Writes the store as the folder's new stockvane.dat, keeping the previous one as
// stockvane.bak. The new file is written in full beside the old ones before anything is
// renamed (see writeWithBackup), so a failed save leaves stockvane.dat as it was, and a
// store the file cannot hold writes nothing. Throws std::runtime_error with a readable
// message on failure.
void savePricesFile(const std::filesystem::path& folder, const PriceStore& store);

} // namespace sv
