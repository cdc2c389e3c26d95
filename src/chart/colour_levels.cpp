/*
 * Snaps a colour channel to a saved level; the strict comparison keeps 0 for 64, midway between 0
 * and 128.
 */
#include "colour_levels.h"

#include <cstdlib>

namespace sv {

int nearestColourLevel(int channel) {
    int nearest = ColourLevels[0];
    for (int level : ColourLevels)
        if (std::abs(level - channel) < std::abs(nearest - channel)) nearest = level;
    return nearest;
}

} // namespace sv
