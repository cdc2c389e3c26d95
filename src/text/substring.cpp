/*
 * Wraps string_view::find, shifting 1-based positions to its 0-based ones and back, which frees 0
 * for "none".
 */
#include "substring.h"

namespace sv {

std::size_t findFrom(std::string_view text, std::string_view pattern, std::size_t start) {
    if (pattern.empty() || start == 0 || start > text.size()) return 0;
    const std::size_t found = text.find(pattern, start - 1);
    return found == std::string_view::npos ? 0 : found + 1;
}

} // namespace sv
