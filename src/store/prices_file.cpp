#include "prices_file.h"

#include "safe_write.h"

#include <fstream>

namespace sv {
namespace fs = std::filesystem;

namespace {

void putU16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

unsigned getU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

template <typename Cells> void putCells(std::vector<unsigned char>& out, const Cells& cells) {
    for (unsigned cell : cells) putU16(out, cell);
}

template <typename Cells> const unsigned char* getCells(const unsigned char* p, Cells& cells) {
    for (auto& cell : cells) {
        cell = static_cast<std::uint16_t>(getU16(p));
        p += 2;
    }
    return p;
}

fs::path pricesPath(const fs::path& folder, bool useCurrent) {
    return folder / (useCurrent ? CurrentPricesFile : BackupPricesFile);
}

} // namespace

std::vector<unsigned char> serialisePrices(const PriceStore& store) {
    std::vector<unsigned char> out;
    out.reserve(pricesFileSize(static_cast<std::size_t>(store.shareCount())));
    putU16(out, static_cast<unsigned>(store.shareCount()));
    putU16(out, static_cast<unsigned>(store.delistedCount));
    out.insert(out.end(), store.shareNames.begin(), store.shareNames.end());
    putCells(out, store.marketDates);
    for (const PriceRow& row : store.priceRows) putCells(out, row);
    return out;
}

std::optional<PriceStore> parsePrices(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const unsigned shareCount = getU16(bytes.data());
    const unsigned delistedCount = getU16(bytes.data() + 2);
    // The counts fix the length exactly: anything else is a damaged or foreign file.
    if (bytes.size() != pricesFileSize(shareCount) || delistedCount > shareCount)
        return std::nullopt;

    PriceStore store;
    store.delistedCount = static_cast<int>(delistedCount);
    const unsigned char* p = bytes.data() + 4;
    store.shareNames.assign(reinterpret_cast<const char*>(p), shareCount * NameWidth);
    p += shareCount * NameWidth;
    p = getCells(p, store.marketDates);
    store.priceRows.resize(shareCount);
    for (PriceRow& row : store.priceRows) p = getCells(p, row);
    return store;
}

std::optional<PriceStore> readPricesFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // Far more than any market could fill: a larger file is not a prices file.
    if (size < 0 || size > static_cast<std::streamoff>(pricesFileSize(0xFFFF))) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return parsePrices(bytes);
}

bool getPricesFile(const fs::path& folder, bool useCurrent, PriceStore& store) {
    std::optional<PriceStore> loaded = readPricesFile(pricesPath(folder, useCurrent));
    if (!loaded) return false;
    store = std::move(*loaded);
    return true;
}

void savePricesFile(const fs::path& folder, const PriceStore& store) {
    writeWithBackup(pricesPath(folder, true), pricesPath(folder, false), serialisePrices(store));
}

} // namespace sv
