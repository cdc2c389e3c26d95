/*
 * Finds a share's store row by its name slot, either with one search or through a hash index built
 * once.
 */
#include "held_share.h"

#include "analysis/new_delisted.h"

namespace sv {

namespace {

std::string_view slotOf(const PriceStore& store, int row) {
    return std::string_view(store.shareNames)
        .substr(static_cast<std::size_t>(row) * NameWidth, NameWidth);
}

} // namespace

std::optional<int> heldShareRow(const PriceStore& store, std::string_view name) {
    return slotRow(store, name, 0, store.shareCount());
}

HeldShares::HeldShares(const PriceStore& store) {
    firstRow_.reserve(static_cast<std::size_t>(store.shareCount()));
    // try_emplace keeps an existing entry, so a repeated name stays with its lowest row. The keys
    // are views into store.shareNames and dangle if that string is changed.
    for (int row = 0; row < store.shareCount(); ++row)
        firstRow_.try_emplace(slotOf(store, row), row);
}

std::optional<int> HeldShares::rowOf(std::string_view name) const {
    const auto found = firstRow_.find(name);
    if (found == firstRow_.end()) return std::nullopt;
    return found->second;
}

} // namespace sv
