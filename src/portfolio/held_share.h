#pragma once

#include "store/price_store.h"

#include <optional>
#include <string_view>

namespace sv {

// Returns the store row of a holding's share (its nine-character name slot), or nothing when
// the name no longer occurs in the store. shareIndex alone would give row 0 then, which is
// another share.
std::optional<int> heldShareRow(const PriceStore& store, std::string_view name);

} // namespace sv
