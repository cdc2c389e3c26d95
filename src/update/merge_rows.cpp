/*
 * Edits the order of the rows through a list of places while the names in the store change at
 * once, and moves prices only in finish(). Until then the store's price rows may not match its
 * names, so finish() must run even after a stopped merge.
 */
#include "merge_rows.h"

#include <algorithm>
#include <type_traits>

namespace sv {

MergeRows::MergeRows(PriceStore& store, int newShares)
    : store_(store), stored_(store.priceRows.size()) {
    added_.reserve(static_cast<std::size_t>(newShares));
    places_.resize(stored_);
    for (std::size_t i = 0; i < stored_; ++i)
        places_[i] = i;
}

std::string_view MergeRows::slot(int row) const {
    return std::string_view(store_.shareNames)
        .substr(static_cast<std::size_t>(row) * NameWidth, NameWidth);
}

void MergeRows::swapRows(int a, int b) {
    if (a == b) return;
    std::string& names = store_.shareNames;
    std::swap_ranges(names.begin() + a * NameWidth, names.begin() + (a + 1) * NameWidth,
                     names.begin() + b * NameWidth);
    std::swap(places_[static_cast<std::size_t>(a)], places_[static_cast<std::size_t>(b)]);
}

void MergeRows::appendShare(std::string_view name) {
    store_.shareNames += nameSlot(name);
    added_.emplace_back().fill(0);
    // With 100 stored rows the first appended share gets place 100, the second 101.
    places_.push_back(stored_ + added_.size() - 1);
}

void MergeRows::deleteShare(int row) {
    store_.shareNames.erase(static_cast<std::size_t>(row) * NameWidth, NameWidth);
    // The prices stay where they are, so the places of the other rows remain valid.
    places_.erase(places_.begin() + row);
}

void MergeRows::finish() {
    auto& rows = store_.priceRows;
    const std::size_t count = places_.size();
    bool inPlace = count == stored_;
    for (std::size_t i = 0; inPlace && i < count; ++i)
        inPlace = places_[i] == i;
    if (!inPlace) {
        // A separate block is needed, as writing in place could overwrite a row still to be read.
        std::decay_t<decltype(rows)> ordered(count);
        for (std::size_t i = 0; i < count; ++i)
            ordered[i] = row(static_cast<int>(i));
        rows = std::move(ordered);
    }
    stored_ = count;
    added_.clear();
    for (std::size_t i = 0; i < count; ++i)
        places_[i] = i;
}

} // namespace sv
