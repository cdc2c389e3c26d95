/*
 * Replays the leavers and new names of each day on a list of name views, so that a day can be
 * refused before the store changes. Days must come in merge order, since leaver indexes refer to
 * the order the previous days left.
 */
#include "live_names.h"

#include "text/cp1252.h"

#include <utility>

namespace sv {

LiveNames::LiveNames(const PriceStore& store)
    : rowBound_(static_cast<std::size_t>(store.shareCount())) {
    const std::string_view names = store.shareNames;
    order_.reserve(static_cast<std::size_t>(store.liveCount()));
    for (int row = store.delistedCount; row < store.shareCount(); ++row) {
        order_.push_back(names.substr(static_cast<std::size_t>(row) * NameWidth, NameWidth));
        // A name may already fill several live rows; it stays live until the last of them leaves.
        ++live_[order_.back()];
    }
}

Result<void> LiveNames::takeDay(const DayContent& day) {
    // The leavers gather at the front of the live rows, as the merge's swaps put them.
    for (std::size_t t = 0; t < day.leavers.size(); ++t)
        std::swap(order_[start_ + day.leavers[t]], order_[start_ + t]);
    for (std::size_t t = 0; t < day.leavers.size(); ++t)
        if (--live_[order_[start_ + t]] == 0) live_.erase(order_[start_ + t]);
    start_ += day.leavers.size();

    // The leavers are out by now, so a name that leaves today may also be listed today.
    for (std::size_t k = 0; k < day.newNames.size(); ++k) {
        const std::string_view name = day.newNames[k];
        if (live_.count(name) != 0)
            return Failure{"New share " + std::to_string(k + 1) + " of the day, \"" +
                           cp1252ToUtf8(trimmedName(name)) + "\", is already a live share."};
        live_.emplace(name, 1);
        order_.push_back(name);
    }
    rowBound_ += day.newNames.size();
    // Leavers do not lower the bound: 100 rows and a day with 3 leavers and 2 new names give 102.
    if (rowBound_ > static_cast<std::size_t>(MaxShareCount))
        return Failure{"The day would bring the store to " + std::to_string(rowBound_) +
                       " shares, more than the " + std::to_string(MaxShareCount) +
                       " a prices file can hold."};
    return {};
}

} // namespace sv
