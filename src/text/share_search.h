#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Returns the index of the item the search box finds for the typed text, or -1 when no
// item scores above 0. Texts are Windows-1252 bytes. Both sides are upper-cased by the code
// page, and items are scored without their trailing blanks, so that a name typed whole
// scores 100 against its nine-character slot. Items are scored from the last to the first;
// a nearer item wins only with a strictly higher score.
int findShareItem(std::string_view typed, const std::vector<std::string>& items);

} // namespace sv
