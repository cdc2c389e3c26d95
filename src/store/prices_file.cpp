#include "prices_file.h"

#include "platform/file_results.h"
#include "platform/files.h"
#include "platform/safe_write.h"
#include "platform/user_file.h"

#include <bit>
#include <cstring>
#include <span>
#include <stdexcept>

namespace sv {
namespace fs = std::filesystem;

namespace {

void putU16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

unsigned getU16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

template <typename Cells> void putCells(std::vector<unsigned char>& out, const Cells& cells) {
    for (unsigned cell : cells)
        putU16(out, cell);
}

// Turns cells read as raw little-endian bytes into host order; nothing to do on most hosts.
void fromLittleEndian(std::span<std::uint16_t> cells) {
    if constexpr (std::endian::native == std::endian::big) {
        for (std::uint16_t& cell : cells)
            cell = static_cast<std::uint16_t>((cell >> 8) | (cell << 8));
    }
}

static_assert(sizeof(PriceRow) == 2 * DayCount, "rows are read as one block of cells");

constexpr std::size_t HeaderSize = 4;

std::string damaged(const std::string& what) {
    return "it is damaged: " + what;
}

std::string bytesLong(std::uint64_t size) {
    return std::to_string(size) + (size == 1 ? " byte long" : " bytes long");
}

// Reads the store held by a prices file of `size` bytes whose bytes `read(target, count)`
// copies in order, returning false when they run out. The counts are checked against the
// size before anything large is allocated, so a damaged file costs nothing. In a fresh
// process the first touch of each new page of memory outweighs the reading itself, so the
// rows go in one block straight into the store's uninitialised rows: each page is touched
// once, by the read (and RowAllocator keeps the pages few).
template <typename Read> Result<PriceStore> loadPrices(std::uint64_t size, Read&& read) {
    const std::string shortRead = "it ends before the length it had when opened";
    unsigned char header[HeaderSize];
    if (size < sizeof header)
        return Failure{damaged(bytesLong(size) + ", shorter than the " +
                               std::to_string(HeaderSize) + "-byte header")};
    if (!read(header, sizeof header)) return Failure{shortRead};
    const unsigned shareCount = getU16(header);
    const unsigned delistedCount = getU16(header + 2);
    // The counts fix the length exactly: anything else is a damaged or foreign file.
    if (size != pricesFileSize(shareCount))
        return Failure{damaged(bytesLong(size) + " where the " + std::to_string(shareCount) +
                               " shares it counts need " +
                               std::to_string(pricesFileSize(shareCount)))};
    if (delistedCount > shareCount)
        return Failure{damaged("it counts " + std::to_string(delistedCount) +
                               " delisted shares among " + std::to_string(shareCount))};

    PriceStore store;
    store.delistedCount = static_cast<int>(delistedCount);
    store.shareNames.resize(std::size_t{shareCount} * NameWidth);
    if (!read(store.shareNames.data(), store.shareNames.size())) return Failure{shortRead};
    if (!read(store.marketDates.data(), sizeof store.marketDates)) return Failure{shortRead};
    fromLittleEndian(store.marketDates);
    store.priceRows.resize(shareCount);
    if (!read(store.priceRows.data(), shareCount * sizeof(PriceRow))) return Failure{shortRead};
    for (PriceRow& row : store.priceRows)
        fromLittleEndian(row);
    return store;
}

// Copies exactly `count` bytes of the open file into `target`.
bool readExactly(int fd, void* target, std::size_t count) {
    auto* next = static_cast<unsigned char*>(target);
    while (count > 0) {
        const Result<std::size_t, platform::FileFailure> got =
            platform::readFromFile(fd, next, count);
        if (!got || *got == 0) return false;
        next += *got;
        count -= *got;
    }
    return true;
}

fs::path pricesPath(const fs::path& folder, bool useCurrent) {
    return folder / (useCurrent ? CurrentPricesFile : BackupPricesFile);
}

} // namespace

Result<void> pricesFileFits(const PriceStore& store) {
    if (store.shareCount() > MaxShareCount)
        return Failure{"The prices hold " + std::to_string(store.shareCount()) +
                       " shares, more than the " + std::to_string(MaxShareCount) +
                       " a prices file can hold."};
    if (store.delistedCount < 0 || store.delistedCount > store.shareCount())
        return Failure{"The prices count " + std::to_string(store.delistedCount) +
                       " delisted shares among " + std::to_string(store.shareCount()) + "."};
    if (store.shareNames.size() != static_cast<std::size_t>(store.shareCount()) * NameWidth)
        return Failure{"The prices have " + std::to_string(store.shareNames.size()) +
                       " bytes of names for " + std::to_string(store.shareCount()) + " shares."};
    return {};
}

std::vector<unsigned char> serialisePrices(const PriceStore& store) {
    if (const Result<void> fits = pricesFileFits(store); !fits)
        throw std::invalid_argument(fits.error());
    std::vector<unsigned char> out;
    out.reserve(pricesFileSize(static_cast<std::size_t>(store.shareCount())));
    putU16(out, static_cast<unsigned>(store.shareCount()));
    putU16(out, static_cast<unsigned>(store.delistedCount));
    out.insert(out.end(), store.shareNames.begin(), store.shareNames.end());
    putCells(out, store.marketDates);
    for (const PriceRow& row : store.priceRows)
        putCells(out, row);
    return out;
}

std::optional<PriceStore> parsePrices(const std::vector<unsigned char>& bytes) {
    std::size_t offset = 0;
    Result<PriceStore> read = loadPrices(bytes.size(), [&](void* target, std::size_t count) {
        if (bytes.size() - offset < count) return false;
        // An empty store has no rows to copy into: memcpy must not see its null pointer.
        if (count == 0) return true;
        std::memcpy(target, bytes.data() + offset, count);
        offset += count;
        return true;
    });
    if (!read) return std::nullopt;
    return std::move(*read);
}

Result<PriceStore> loadPricesFile(const fs::path& path) {
    const auto file = platform::openUserFile(path);
    if (!file) return file.failure();
    // Large reads go straight from the file into the target, with no buffer in between.
    Result<PriceStore> read = loadPrices(file->size, [&](void* target, std::size_t count) {
        return readExactly(file->fd, target, count);
    });
    platform::closeFile(file->fd);
    return read;
}

std::optional<PriceStore> readPricesFile(const fs::path& path) {
    Result<PriceStore> read = loadPricesFile(path);
    if (!read) return std::nullopt;
    return std::move(*read);
}

Result<PriceStore> getPricesFile(const fs::path& folder, bool useCurrent) {
    return loadPricesFile(pricesPath(folder, useCurrent));
}

Result<void> savePricesFile(const fs::path& folder, const PriceStore& store) {
    if (Result<void> fits = pricesFileFits(store); !fits) return fits;
    const auto written = platform::writeWithBackup(
        pricesPath(folder, true), pricesPath(folder, false), serialisePrices(store));
    if (!written) return written.failure();
    return {};
}

} // namespace sv
