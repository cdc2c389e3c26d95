#pragma once

#include "store/price_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace sv {

// The order of the sorted share lists: Windows-1252 bytes compared after folding capital
// letters (ASCII, accented Latin-1, and Š Œ Ž Ÿ) to small ones, so "abc" and "ABC" sort
// together, a blank sorts before any letter or digit and punctuation before letters. Names
// equal after folding are ordered by their bytes, so that the order is total and the same
// in the window and in the command-line tool.

// Returns the small-letter form of one Windows-1252 byte.
unsigned char foldCase(unsigned char byte);

// True when a sorts before b.
bool nameLess(std::string_view a, std::string_view b);

// True when the texts are equal without regard to case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Returns the name slot of a row without copying it.
inline std::string_view slotOf(const PriceStore& store, int row) {
    return std::string_view(store.shareNames)
        .substr(static_cast<size_t>(row) * NameWidth, NameWidth);
}

// Returns the name slots of the rows in list order.
std::vector<std::string> sortedNames(const PriceStore& store, const std::vector<int>& rows);

// Returns "Above (12)" for ("Above", 12): the caption of a list with its item count.
std::string listLabel(std::string_view caption, std::size_t count);

} // namespace sv
