/*
 * Finds recent issues and maintains the delisted shares of the store. The code relies on delisted
 * shares filling rows 0 to delistedCount - 1 with the live ones after them, so deleting a delisted
 * row also lowers delistedCount. Shares are looked up by their whole name slot, and one name may
 * be held by more than one row.
 */
#include "new_delisted.h"

#include "name_order.h"

#include <algorithm>

namespace sv {

int recentIssueCutoff(int days) {
    // With days = 5 the cutoff is DayCount - 6, which leaves the last five days free to hold
    // prices.
    const int cutoff = DayCount - days - 1;
    return cutoff < DayCount - 1 ? cutoff : DayCount - 2;
}

std::vector<int> recentIssueRows(const PriceStore& store, const ScopeSettings& scope, int days) {
    // When days is DayCount or more, -1 makes the tested range empty, so every live share in scope
    // is returned; a lower value would put the end of the range before its beginning.
    const int cutoff = std::max(recentIssueCutoff(days), -1);
    std::vector<int> rows;
    for (int i = store.delistedCount; i < store.shareCount(); ++i) {
        const PriceRow& row = store.priceRows[static_cast<size_t>(i)];
        if (!inScope(row, scope)) continue;
        if (std::all_of(row.begin(), row.begin() + cutoff + 1,
                        [](PackedPrice c) { return c == 0; }))
            rows.push_back(i);
    }
    return rows;
}

std::vector<int> delistedRows(const PriceStore& store) {
    std::vector<int> rows(static_cast<size_t>(store.delistedCount));
    for (int i = 0; i < store.delistedCount; ++i)
        rows[static_cast<size_t>(i)] = i;
    return rows;
}

std::optional<int> slotRow(const PriceStore& store, std::string_view slot, int from, int to) {
    if (slot.size() != static_cast<size_t>(NameWidth)) return std::nullopt;
    for (int i = std::max(from, 0); i < std::min(to, store.shareCount()); ++i)
        if (slotOf(store, i) == slot) return i;
    return std::nullopt;
}

bool nameOccursAgain(const PriceStore& store, std::string_view slot) {
    const auto first = slotRow(store, slot, 0, store.shareCount());
    return first && slotRow(store, slot, *first + 1, store.shareCount());
}

bool deleteDelisted(PriceStore& store, std::string_view slot, PortfolioHook& portfolio) {
    const auto row = slotRow(store, slot, 0, store.delistedCount);
    if (!row) return false;
    // The hook runs first because slot may be a view into the store's own names, as slotOf
    // returns, and need not hold this name once the row is gone.
    portfolio.removeFromPortfolio(slot);
    store.deleteShare(*row);
    --store.delistedCount;
    return true;
}

void fillEmptyDays(PriceRow& target, const PriceRow& source) {
    // Going backwards means the following day is already filled, so one price carries across a
    // whole gap. Target 0, 0, 0, 7 with source 5, 0, 0, 0 at the end of the rows becomes 5, 7, 7,
    // 7. A last day that is empty in both rows stays empty.
    for (int d = DayCount - 1; d >= 0; --d) {
        auto& cell = target[static_cast<size_t>(d)];
        if (cell != 0) continue;
        cell = source[static_cast<size_t>(d)];
        if (cell == 0 && d < DayCount - 1) cell = target[static_cast<size_t>(d + 1)];
    }
}

CombineOutcome combineShares(PriceStore& store, std::string_view delistedSlot,
                             std::string_view selectedSlot) {
    const auto source = slotRow(store, delistedSlot, 0, store.delistedCount);
    if (!source) return CombineOutcome::Refused;
    // The search begins after the source row, so a second holder of the name is a different row;
    // it takes precedence over selectedSlot.
    const auto again = slotRow(store, delistedSlot, *source + 1, store.shareCount());
    const auto target = again ? again : slotRow(store, selectedSlot, 0, store.shareCount());
    if (!target || *target == *source) return CombineOutcome::Refused;
    fillEmptyDays(store.priceRows[static_cast<size_t>(*target)],
                  store.priceRows[static_cast<size_t>(*source)]);
    if (!again) return CombineOutcome::Filled;
    // Deletion comes last because the row numbers found above are only sure to hold until a row is
    // removed.
    store.deleteShare(*source);
    --store.delistedCount;
    return CombineOutcome::FilledAndMerged;
}

DelistedCommands delistedCommands(const PriceStore& store,
                                  const std::vector<std::string>& selectedDelisted,
                                  const std::optional<std::string>& shareListItem) {
    DelistedCommands commands;
    const auto selected = static_cast<int>(selectedDelisted.size());
    commands.deleteEnabled = selected > 0;
    commands.selectAllEnabled = store.delistedCount > 0 && selected != store.delistedCount;
    // The count is tested first, so front() is not reached with an empty selection.
    commands.combineEnabled = selected == 1 && shareListItem &&
                              (selectedDelisted.front() != *shareListItem ||
                               nameOccursAgain(store, selectedDelisted.front()));
    return commands;
}

} // namespace sv
