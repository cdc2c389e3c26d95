#pragma once

#include <optional>
#include <string_view>

namespace sv {

// Returns the text as a whole number when it is one (optional sign, decimal digits, nothing
// else) within low..high inclusive; nothing otherwise.
std::optional<int> parseWholeNumber(std::string_view text, int low, int high);

} // namespace sv
