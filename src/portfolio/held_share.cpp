#include "held_share.h"

namespace sv {

std::optional<int> heldShareRow(const PriceStore& store, std::string_view name) {
    if (store.shareNames.find(name) == std::string::npos) return std::nullopt;
    return store.shareIndex(name);
}

} // namespace sv
