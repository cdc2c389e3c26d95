/*
 * Turns one day's quoted names into the client's terms, by comparing them with the live rows of
 * the store as it stood the day before. Two lookups keyed by name slot drive it: live positions
 * number the corrections, and quoted cells tell who stays, joins or leaves. The leavers' swaps
 * then reorder the live list, and the prices follow that new order, with the joiners last.
 */
#include "day_builder.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace sv::server {

namespace {

std::vector<std::string> liveNames(const PriceStore& state) {
    std::vector<std::string> names;
    for (int row = state.delistedCount; row < state.shareCount(); ++row)
        names.push_back(state.shareName(row));
    return names;
}

// Numbers the leavers as the client meets them: the t-th leaver is swapped with live
// position t, so each index is taken after the swaps of the leavers before it.
std::vector<std::uint16_t> leaverIndexes(std::vector<std::string>& live,
                                         const std::vector<std::string>& leavers) {
    std::vector<std::uint16_t> indexes;
    for (std::size_t t = 0; t < leavers.size(); ++t) {
        const auto j = static_cast<std::size_t>(std::find(live.begin(), live.end(), leavers[t]) -
                                                live.begin());
        indexes.push_back(static_cast<std::uint16_t>(j));
        // With live names A, B, C, D and the leaver C, index 2 is recorded and the list becomes C,
        // B, A, D.
        std::swap(live[j], live[t]);
    }
    return indexes;
}

} // namespace

Result<BuiltDay> buildDayContent(const PriceStore& state, const DayInput& input) {
    BuiltDay day;
    std::vector<std::string> live = liveNames(state);
    std::unordered_map<std::string, std::size_t> livePosition;
    for (std::size_t i = 0; i < live.size(); ++i)
        livePosition.emplace(live[i], i);

    std::unordered_map<std::string, PackedPrice> quoted;
    for (const auto& [name, cell] : input.listed) {
        if (!quoted.emplace(nameSlot(name), cell).second)
            return Failure{"The name " + std::string(trimmedName(nameSlot(name))) +
                           " is quoted twice."};
        if (!livePosition.count(nameSlot(name))) day.newNames.push_back(nameSlot(name));
    }
    for (const auto& [name, cell] : input.corrections) {
        const auto found = livePosition.find(nameSlot(name));
        if (found == livePosition.end())
            return Failure{"The correction for " + std::string(trimmedName(nameSlot(name))) +
                           " names a share that was not quoted the day before."};
        // This is the position before any swap, so corrections must be numbered before
        // leaverIndexes reorders the list.
        day.content.corrections.emplace_back(static_cast<std::uint16_t>(found->second), cell);
    }
    for (const std::string& name : live)
        if (!quoted.count(name)) day.leavers.push_back(name);

    day.content.leavers = leaverIndexes(live, day.leavers);
    day.content.newNames = day.newNames;
    // The swaps gathered the leavers in front, so the survivors start after them, in swapped
    // order: B, A, D when C leaves A, B, C, D. Names missing from quoted are all leavers, so at()
    // finds every survivor.
    for (std::size_t i = day.leavers.size(); i < live.size(); ++i)
        day.content.prices.push_back(quoted.at(live[i]));
    for (const std::string& name : day.newNames)
        day.content.prices.push_back(quoted.at(name));
    return day;
}

} // namespace sv::server
