#pragma once

#include "store/price_store.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace sv {

// Returns the store row of a holding's share: the first row whose nine-character name slot
// is the name, or nothing when no share bears it any more (shareIndex would give row 0 then,
// or a row where the name merely runs across two slots: another share either way).
std::optional<int> heldShareRow(const PriceStore& store, std::string_view name);

// The same lookup for many holdings at once: every slot is indexed once, so valuing a whole
// portfolio does not search the store's names once per holding. Valid while the store is.
class HeldShares {
  public:
    explicit HeldShares(const PriceStore& store);
    std::optional<int> rowOf(std::string_view name) const;

  private:
    std::unordered_map<std::string_view, int> firstRow_;
};

} // namespace sv
