/*
 * Turns one market day into bytes and back: three counted lists (corrections, leavers, new names),
 * then prices without a count of their own. Encoder and decoder walk the fields in the same order,
 * so a change to one needs the same change in the other. The decoder reads through a
 * bounds-checked cursor and needs the live share count from before the day, as it tests the
 * indexes against it and derives the number of prices from it.
 */
#include "day_content.h"

#include "store/price_store.h"

#include <stdexcept>

namespace sv {

namespace {

// Low byte first: 0x1234 goes out as 34, then 12.
void putWord(Bytes& out, std::size_t value) {
    if (value > 0xFFFF) throw std::length_error("a day's count does not fit 16 bits");
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// Reads the little-endian fields of a day's content front to back, never past its end.
class ContentReader {
  public:
    explicit ContentReader(const Bytes& bytes) : bytes_(bytes) {}

    // A failed read leaves both the value and the position as they were.
    bool word(std::uint16_t& value) {
        if (remaining() < 2) return false;
        value = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }

    bool name(std::string& slot) {
        if (remaining() < NameWidth) return false;
        slot.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + NameWidth));
        pos_ += NameWidth;
        return true;
    }

    // Both readers test this before advancing, so pos_ cannot pass the end and the subtraction
    // cannot wrap.
    std::size_t remaining() const { return bytes_.size() - pos_; }

  private:
    const Bytes& bytes_;
    std::size_t pos_ = 0;
};

Failure contentError(const std::string& what) {
    return Failure{what};
}

Failure endsEarly(const char* section) {
    return contentError(std::string("The day's content ends early, in the ") + section + ".");
}

std::string outOfRange(const char* field, std::size_t number, int index, int liveCount) {
    return std::string(field) + " " + std::to_string(number + 1) +
           " of the day refers to live share " + std::to_string(index) + ", but the store has " +
           std::to_string(liveCount) + " live shares.";
}

} // namespace

Bytes encodeDayContent(const DayContent& content) {
    Bytes out;
    out.reserve(6 + content.corrections.size() * 4 + content.leavers.size() * 2 +
                content.newNames.size() * NameWidth + content.prices.size() * 2);
    putWord(out, content.corrections.size());
    for (const auto& [index, price] : content.corrections) {
        putWord(out, index);
        putWord(out, price);
    }
    putWord(out, content.leavers.size());
    for (std::uint16_t index : content.leavers)
        putWord(out, index);
    putWord(out, content.newNames.size());
    for (const std::string& name : content.newNames) {
        const std::string slot = nameSlot(name);
        out.insert(out.end(), slot.begin(), slot.end());
    }
    for (PackedPrice price : content.prices)
        putWord(out, price);
    return out;
}

Result<DayContent> decodeDayContent(const Bytes& bytes, int liveCount) {
    ContentReader in(bytes);
    DayContent day;
    std::uint16_t count = 0;

    if (!in.word(count)) return endsEarly("corrections");
    day.corrections.resize(count);
    for (std::size_t k = 0; k < day.corrections.size(); ++k) {
        auto& [index, price] = day.corrections[k];
        if (!in.word(index) || !in.word(price)) return endsEarly("corrections");
        if (index >= liveCount) return contentError(outOfRange("Correction", k, index, liveCount));
    }

    if (!in.word(count)) return endsEarly("leaving shares");
    day.leavers.resize(count);
    // Each index applies after the swaps of the leavers before it. With live shares A, B, C and
    // leavers 2, 2, the first swap gives C, B, A, so the second 2 means A; a second index of 0
    // would name C again.
    for (std::size_t t = 0; t < day.leavers.size(); ++t) {
        std::uint16_t& index = day.leavers[t];
        if (!in.word(index)) return endsEarly("leaving shares");
        if (index >= liveCount) return contentError(outOfRange("Leaver", t, index, liveCount));
        // The leavers before this one now sit at live indexes 0 .. t-1.
        if (index < t)
            return contentError("Leaver " + std::to_string(t + 1) +
                                " of the day is a share already listed as leaving.");
    }

    if (!in.word(count)) return endsEarly("new share names");
    day.newNames.resize(count);
    for (std::string& name : day.newNames)
        if (!in.name(name)) return endsEarly("new share names");

    // Every live share but the leavers gets a price, the new shares included.
    const std::size_t priceCount =
        static_cast<std::size_t>(liveCount) - day.leavers.size() + day.newNames.size();
    // Leavers cannot outnumber the live shares, as each index is at least t and below liveCount,
    // so the count cannot wrap. With 100 live shares, 3 leavers and 2 new names, 99 prices or 198
    // bytes must remain.
    if (in.remaining() < priceCount * 2) return endsEarly("prices");
    if (in.remaining() > priceCount * 2)
        return contentError("The day's content holds more prices than its " +
                            std::to_string(priceCount) + " live shares.");
    day.prices.resize(priceCount);
    // The exact size was tested above, so these reads cannot fail.
    for (PackedPrice& price : day.prices)
        in.word(price);
    return day;
}

} // namespace sv
