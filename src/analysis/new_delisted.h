#pragma once

#include "store/scope.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sv {

// Returns the last day that must be empty for a share to count as a recent issue when the
// search goes back `days` market days: DayCount - days - 1, or DayCount - 2 for days below 1.
int recentIssueCutoff(int days);

// Returns the live shares in scope, in store order, with no price on any day up to the cutoff
// (first priced within the last `days` market days, or never priced).
std::vector<int> recentIssueRows(const PriceStore& store, const ScopeSettings& scope, int days);

// Returns the rows of the delisted shares, 0 .. delistedCount - 1.
std::vector<int> delistedRows(const PriceStore& store);

// Returns the first row whose whole slot equals the name, searching rows from..to-1.
std::optional<int> slotRow(const PriceStore& store, std::string_view slot, int from, int to);

// True when a later slot than the first one holding the name holds it too: the store has two
// shares of that name (in practice a delisted entry and a current share).
bool nameOccursAgain(const PriceStore& store, std::string_view slot);

// What the portfolio on show must do when a share leaves the store.
class PortfolioHook {
  public:
    virtual ~PortfolioHook() = default;
    // Removes the first holding of the share (a name slot) from the portfolio on show.
    virtual void removeFromPortfolio(std::string_view slot) = 0;
};

// Deletes the first delisted share of the name: its first holding leaves the portfolio on
// show, its row leaves the store and delistedCount drops by one. Only delisted rows are
// searched, so a live share can never be deleted here; returns false, changing nothing,
// when no delisted share has that name.
bool deleteDelisted(PriceStore& store, std::string_view slot, PortfolioHook& portfolio);

// How a combine went.
enum class CombineOutcome {
    Refused,         // no delisted share of the name, or no valid distinct target
    Filled,          // the target took over the old prices; the delisted entry stays
    FilledAndMerged, // the name was held twice: the delisted entry was absorbed and removed
};

// Fills the empty days of a target share from the first delisted share of `delistedSlot`:
// each empty day takes the old share's price, or when that is empty too the target's price
// of the following day. The target is the second share of that name when the name occurs
// twice (and the delisted entry is then deleted); otherwise the first share whose slot is
// `selectedSlot`. Anything that is not a whole slot of the store (the category-average name)
// selects no target, so a row is never filled or deleted by mistake.
CombineOutcome combineShares(PriceStore& store, std::string_view delistedSlot,
                             std::string_view selectedSlot);

// Which of the New & Delisted page's commands can act.
struct DelistedCommands {
    bool deleteEnabled = false;    // some delisted share is selected
    bool combineEnabled = false;   // see delistedCommands
    bool selectAllEnabled = false; // some delisted share is not selected yet
    bool operator==(const DelistedCommands&) const = default;
};

// Returns the commands' states for the delisted names selected and the share list's
// selected share (nothing for the category average or a share outside the scope). Combine
// needs exactly one delisted share and a selected share that differs from it by name, or
// that bears the same name as a second share of the store (the delisted entry's successor).
DelistedCommands delistedCommands(const PriceStore& store,
                                  const std::vector<std::string>& selectedDelisted,
                                  const std::optional<std::string>& shareListItem);

// Fills the target row's empty days from the source row, from the last day back.
void fillEmptyDays(PriceRow& target, const PriceRow& source);

} // namespace sv
