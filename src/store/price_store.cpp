/*
 * Edits the share table so that names and prices stay in step: adding, deleting or swapping a
 * share changes shareNames and priceRows together, and shiftWindow moves the dates along with the
 * rows. A row's name is found at row * NameWidth, so each slot must be exactly NameWidth bytes
 * long.
 */
#include "price_store.h"

#include "packed.h"

#include <algorithm>
#include <cassert>

namespace sv {

std::string nameSlot(std::string_view name) {
    std::string slot(name.substr(0, NameWidth));
    slot.resize(NameWidth, ' ');
    return slot;
}

// The result is a view into the caller's bytes and lasts only as long as they do; an all-space
// slot gives an empty view.
std::string_view trimmedName(std::string_view slot) {
    const auto end = slot.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : slot.substr(0, end + 1);
}

std::string PriceStore::shareName(int row) const {
    return shareNames.substr(static_cast<size_t>(row) * NameWidth, NameWidth);
}

int PriceStore::shareIndex(std::string_view name) const {
    const auto pos = shareNames.find(name);
    return pos == std::string::npos ? 0 : static_cast<int>(pos / NameWidth);
}

void PriceStore::deleteShare(int row) {
    assert(row >= 0 && row < shareCount());
    shareNames.erase(static_cast<size_t>(row) * NameWidth, NameWidth);
    priceRows.erase(priceRows.begin() + row);
}

void PriceStore::appendShare(std::string_view name) {
    shareNames += nameSlot(name);
    // The fill makes each day of the new row read as no price.
    priceRows.emplace_back().fill(0);
}

void PriceStore::swapRows(int a, int b) {
    // swap_ranges needs ranges that do not overlap, which a row and itself would.
    if (a == b) return;
    std::swap_ranges(shareNames.begin() + a * NameWidth, shareNames.begin() + (a + 1) * NameWidth,
                     shareNames.begin() + b * NameWidth);
    std::swap(priceRows[static_cast<size_t>(a)], priceRows[static_cast<size_t>(b)]);
}

void PriceStore::shiftWindow(int n) {
    assert(n >= 1 && n < DayCount);
    // The target starts before the source, so copying forward works in place: with n = 1, day 1
    // moves to day 0 and day 749 is cleared.
    std::copy(marketDates.begin() + n, marketDates.end(), marketDates.begin());
    std::fill(marketDates.end() - n, marketDates.end(), PackedDate{0});
    for (PriceRow& row : priceRows) {
        std::copy(row.begin() + n, row.end(), row.begin());
        std::fill(row.end() - n, row.end(), PackedPrice{0});
    }
}

} // namespace sv
