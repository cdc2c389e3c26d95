#pragma once

#include "price_store.h"
#include "result/result.h"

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

// Succeeds when the store can be written as a prices file; else fails saying why (more than
// MaxShareCount shares, counts that disagree).
Result<void> pricesFileFits(const PriceStore& store);

// Returns the store in the prices file layout (little-endian counts, names, dates, rows).
// The store must fit the layout (pricesFileFits): std::invalid_argument with its message
// otherwise, as a merge never makes such a store.
std::vector<unsigned char> serialisePrices(const PriceStore& store);

// Returns the store held by the bytes, or nothing when they are not a whole, consistent
// prices file (wrong length, more delisted rows than rows).
std::optional<PriceStore> parsePrices(const std::vector<unsigned char>& bytes);

// Reads a prices file; a folder, a FIFO or a device in its place is refused unread. A
// failure's message is a clause for a message: "it does not exist", "there is no permission
// to read it", "it is damaged: 4000 bytes long where the 2 shares it counts need 4522", "it
// is damaged: it counts 3 delisted shares among 2", ...
Result<PriceStore> loadPricesFile(const std::filesystem::path& path);

// Returns the store read from a prices file, or nothing when it is missing or damaged.
std::optional<PriceStore> readPricesFile(const std::filesystem::path& path);

// Reads stockvane.dat (useCurrent) or stockvane.bak of the folder, failing as loadPricesFile.
Result<PriceStore> getPricesFile(const std::filesystem::path& folder, bool useCurrent);

// Writes the store as the folder's new stockvane.dat, keeping the previous one as
// stockvane.bak. The new file is written in full beside the old ones before anything is
// renamed (see writeWithBackup), so a failed save leaves stockvane.dat as it was, and a
// store the file cannot hold writes nothing. Fails with a readable message ("Cannot write
// F: No space left on device", pricesFileFits's text).
Result<void> savePricesFile(const std::filesystem::path& folder, const PriceStore& store);

} // namespace sv
