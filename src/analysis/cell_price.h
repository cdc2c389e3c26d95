#pragma once

#include "store/constants.h"

namespace sv {

// unpackPrice of the store, inline for the scans' inner loops: whole pence plus quarters,
// exact in a float. Equal to unpackPrice for every cell.
inline float cellPrice(PackedPrice cell) {
    return static_cast<float>(cell & 0x3FFF) + static_cast<float>(cell >> 14) * 0.25f;
}

} // namespace sv
