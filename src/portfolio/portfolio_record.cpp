#include "portfolio_record.h"

#include "store/price_store.h"

namespace sv {

namespace {

std::uint32_t getU32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t getU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Reads `count` column entries of `bits` bits each from the low end of the word.
void takeEntries(PortfolioColumnMap& map, std::size_t first, std::size_t count, std::uint32_t word,
                 unsigned bits) {
    const std::uint32_t mask = (1u << bits) - 1;
    for (std::size_t i = 0; i < count; ++i)
        map[first + i] = static_cast<int>((word >> (bits * i)) & mask);
}

// The largest word of a short header: seven 3-bit entries. A current header never fits
// below it (fields 6 and 7 are not both in column 0), nor does a headerless file's first
// name (length byte 9 followed by three name characters).
constexpr std::uint32_t ShortHeaderLimit = 0x1FFFFF;

} // namespace

std::optional<PortfolioHeader> readPortfolioHeader(const unsigned char* bytes, std::size_t size) {
    if (size < 4) return std::nullopt;
    const std::uint32_t word = getU32(bytes);
    PortfolioHeader header;
    if (word <= ShortHeaderLimit) {
        header.layout = PortfolioLayout::ShortHeader;
        header.size = 4;
        header.recordSize = 13;
        takeEntries(header.map, 0, 7, word, 3);
    } else if ((word & 0xFF) == NameWidth) {
        header.layout = PortfolioLayout::Headerless;
        header.size = 0;
        header.recordSize = 12;
    } else {
        if (size < CurrentHeaderSize) return std::nullopt;
        header.layout = PortfolioLayout::Current;
        header.size = CurrentHeaderSize;
        header.recordSize = CurrentRecordSize;
        takeEntries(header.map, 0, 8, word, 4);
        takeEntries(header.map, 8, 2, bytes[4], 4);
    }
    return header;
}

PortfolioRecord readPortfolioRecord(PortfolioLayout layout, const unsigned char* bytes) {
    // The headerless layout starts each record with the name's length byte.
    if (layout == PortfolioLayout::Headerless) ++bytes;
    PortfolioRecord record;
    record.name.assign(reinterpret_cast<const char*>(bytes), NameWidth);
    record.pricePaid = getU16(bytes + 9);
    if (layout == PortfolioLayout::Headerless) return record;
    record.purchaseDate = getU16(bytes + 11);
    if (layout == PortfolioLayout::ShortHeader) return record;
    record.numberHeld = static_cast<std::int32_t>(getU32(bytes + 13));
    return record;
}

void putPortfolioHeader(std::vector<unsigned char>& out, const PortfolioColumnMap& map) {
    std::uint32_t word = 0;
    for (unsigned f = 0; f < 8; ++f)
        word |= static_cast<std::uint32_t>(map[f]) << (4 * f);
    putLittleEndian(out, word, 4);
    out.push_back(static_cast<unsigned char>(map[8] | map[9] << 4));
}

void putPortfolioRecord(std::vector<unsigned char>& out, const PortfolioRecord& record) {
    const std::string name = nameSlot(record.name);
    out.insert(out.end(), name.begin(), name.end());
    putLittleEndian(out, record.pricePaid, 2);
    putLittleEndian(out, record.purchaseDate, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(record.numberHeld), 4);
}

} // namespace sv
