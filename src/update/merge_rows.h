#pragma once

#include "store/price_store.h"

#include <string_view>
#include <vector>

namespace sv {

// The store while a merge changes it, day after day. Each day may move rows (leavers to just
// after the delisted rows), add rows and drop rows; on the store itself every dropped row
// would move all the rows after it, megabytes each time. Here the rows stay where they are
// and the changes are made to a list of their places; finish() then puts each row in its
// final place once. Names and the delisted count are changed in the store as they go.
class MergeRows {
  public:
    // `newShares`: how many shares the merge may append at most, so that appending never
    // moves the rows.
    MergeRows(PriceStore& store, int newShares);

    PriceStore& store() { return store_; }
    const PriceStore& store() const { return store_; }
    int shareCount() const { return static_cast<int>(places_.size()); }

    // The prices of the row now at `row` (0 .. shareCount() - 1).
    PriceRow& row(int row) {
        const std::size_t place = places_[static_cast<std::size_t>(row)];
        return place < stored_ ? store_.priceRows[place] : added_[place - stored_];
    }
    std::string_view slot(int row) const;

    // As the store's own: swap two rows, append a share without prices, remove a row.
    void swapRows(int a, int b);
    void appendShare(std::string_view name);
    void deleteShare(int row);

    // Leaves the store's rows in their final order, without the dropped ones.
    void finish();

  private:
    PriceStore& store_;
    std::size_t stored_; // rows of the store when the merge began
    // Rows appended since, apart so that the store's block of rows is never moved for them.
    std::vector<PriceRow> added_;
    // By row: its place, in store_.priceRows below stored_, else in added_ from stored_ on.
    std::vector<std::size_t> places_;
};

} // namespace sv
