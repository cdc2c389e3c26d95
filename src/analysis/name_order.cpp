/*
 * Gives share names one fixed order that ignores case first, and builds sorted name lists and
 * captions from it. Comparisons fold each byte through foldCase. nameLess adds a tie-break on the
 * raw bytes, while sameNameIgnoringCase stops at the folded result.
 */
#include "name_order.h"

#include <algorithm>

namespace sv {

unsigned char foldCase(unsigned char byte) {
    if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte + 0x20);
    // À-Þ fold onto à-þ, except the multiplication sign 0xD7.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return static_cast<unsigned char>(byte + 0x20);
    // These capitals do not lie 0x20 below their small letters: 0x8A to 0x9A is a step of 0x10,
    // and 0x9F to 0xFF one of 0x60.
    switch (byte) {
    case 0x8A:
        return 0x9A; // Š
    case 0x8C:
        return 0x9C; // Œ
    case 0x8E:
        return 0x9E; // Ž
    case 0x9F:
        return 0xFF; // Ÿ
    default:
        return byte;
    }
}

namespace {

// Returns <0, 0 or >0 as a sorts before, with or after b once case is folded.
int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // The casts make accented letters compare above ASCII even where char is signed.
        const int x = foldCase(static_cast<unsigned char>(a[i]));
        const int y = foldCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    // When the common part is equal the shorter text sorts first, "ab" before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

bool nameLess(std::string_view a, std::string_view b) {
    const int folded = compareFolded(a, b);
    if (folded != 0) return folded < 0;
    // "ABC" and "abc" tie once folded; byte 0x41 is below 0x61, so "ABC" comes first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return compareFolded(a, b) == 0;
}

std::vector<std::string> sortedNames(const PriceStore& store, const std::vector<int>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (int row : rows)
        names.push_back(store.shareName(row));
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return nameLess(a, b); });
    return names;
}

std::string listLabel(std::string_view caption, std::size_t count) {
    return std::string(caption) + " (" + std::to_string(count) + ")";
}

} // namespace sv
