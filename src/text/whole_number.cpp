/*
 * Reads the text with from_chars, then refuses leftovers, overflow and values outside the limits.
 */
#include "whole_number.h"

#include <charconv>

namespace sv {

std::optional<int> parseWholeNumber(std::string_view text, int low, int high) {
    // from_chars takes a minus sign but would reject a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

} // namespace sv
