#pragma once

#include <cstddef>
#include <string_view>

namespace sv {

// Returns the 1-based position of the first occurrence of pattern in text at or after the
// 1-based position start; 0 when there is none, when pattern is empty, or when start is 0 or
// beyond the end of text.
std::size_t findFrom(std::string_view text, std::string_view pattern, std::size_t start);

} // namespace sv
