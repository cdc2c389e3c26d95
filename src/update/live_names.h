#pragma once

#include "day_content.h"
#include "store/price_store.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sv {

// Follows which names are live, in the store's live-row order, through the days of an
// answer that is checked before anything is merged, and how many rows the store can reach.
// It refuses the two kinds of day that would wreck the store: a new share named like a share
// that is still live (or twice in one day), which the merge would keep as a second row, and a
// day after which the store could hold more than MaxShareCount shares, which neither the
// prices file nor the day blocks can number. Names are viewed, not copied: the store and the
// days' contents must outlive the tracker.
class LiveNames {
  public:
    explicit LiveNames(const PriceStore& store);

    // Takes in a decoded day whose indexes are already checked against the live count.
    // Fails saying why the day cannot be merged.
    Result<void> takeDay(const DayContent& day);

  private:
    std::vector<std::string_view> order_; // live rows from start_ on; earlier ones have left
    std::size_t start_ = 0;
    std::unordered_map<std::string_view, int> live_; // rows per live name
    // Rows the store may reach: new shares add rows, and only returning and pruned shares,
    // which this count does not follow, take rows away.
    std::size_t rowBound_ = 0;
};

} // namespace sv
