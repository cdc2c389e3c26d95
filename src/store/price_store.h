#pragma once

#include "constants.h"
#include "row_allocator.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

using PriceRow = std::array<PackedPrice, DayCount>;

// The table of every share the program knows and its closing price on each of the last
// DayCount market days. Rows 0 .. delistedCount-1 are shares the price server no longer
// quotes; the rest are live shares in the server's own order (server number k is row
// delistedCount + k). Row i of priceRows and slot i of shareNames always describe the same
// share.
struct PriceStore {
    std::string shareNames; // shareCount() slots of NameWidth bytes, Windows-1252
    // priceRows[row][day], day 0 the oldest. resize() leaves new rows uninitialised.
    std::vector<PriceRow, RowAllocator<PriceRow>> priceRows;
    std::array<PackedDate, DayCount> marketDates{}; // ascending, year base 2000
    int delistedCount = 0;

    int shareCount() const { return static_cast<int>(priceRows.size()); }
    int liveCount() const { return shareCount() - delistedCount; }

    // Returns the NameWidth bytes of the row's slot, trailing spaces kept.
    std::string shareName(int row) const;

    // Returns the row of the first slot-aligned or unaligned occurrence of the name in
    // shareNames, as (position div NameWidth); a name that does not occur gives row 0.
    int shareIndex(std::string_view name) const;

    // Removes a row and its name slot; later rows move up. delistedCount is left to the caller.
    void deleteShare(int row);

    // Appends a share with the given name (padded or cut to NameWidth) and no prices.
    void appendShare(std::string_view name);

    // Swaps two rows with their name slots.
    void swapRows(int a, int b);

    // Moves dates and every row n days toward day 0 and clears the n newest days
    // (1 <= n < DayCount) so that n new market days can be written at the end.
    void shiftWindow(int n);
};

// Returns the name padded with spaces (or cut) to exactly NameWidth bytes.
std::string nameSlot(std::string_view name);

// Returns the slot without its trailing spaces.
std::string_view trimmedName(std::string_view slot);

} // namespace sv
