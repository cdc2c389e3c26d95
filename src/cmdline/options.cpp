/*
 * Holds the options of one command, moved in at construction and read through const lookups. The
 * getters for required and numeric options build on value(), and report an absent or malformed
 * option as a UsageError that names it.
 */
#include "options.h"

#include <charconv>

namespace sv::cmdline {

Options::Options(std::map<std::string, std::string> values, std::set<std::string> flags,
                 std::vector<std::string> positional)
    : values_(std::move(values)), flags_(std::move(flags)), positional_(std::move(positional)) {}

std::optional<std::string> Options::value(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::string Options::required(const std::string& name) const {
    if (auto text = value(name)) return *text;
    throw UsageError("option --" + name + " is required");
}

long long Options::wholeNumber(const std::string& name, long long fallback, long long low,
                               long long high) const {
    const auto text = value(name);
    // The condition adds 1 to step over a plus, so "+5" is parsed from "5". A lone "+" and "+-5"
    // keep theirs and are refused below.
    if (!text) return fallback;
    // from_chars takes a minus sign but not a plus sign.
    const char* first =
        text->data() + (text->rfind("+", 0) == 0 && text->size() > 1 && (*text)[1] != '-');
    const char* last = text->data() + text->size();
    long long number = 0;
    const auto parsed = std::from_chars(first, last, number);
    // The ptr test refuses trailing text such as "12x"; a number too large for long long fails
    // through ec.
    if (parsed.ec != std::errc() || parsed.ptr != last || number < low || number > high)
        throw UsageError("--" + name + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not '" + *text + "'");
    return number;
}

} // namespace sv::cmdline
