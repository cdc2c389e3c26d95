/*
 * Sorts a command's arguments into named values and bare words in the constructor, then hands them
 * out as text or range-checked numbers. Mistakes surface as UsageError, from the constructor for
 * an unknown option or one without a value, and from the getters for a missing or malformed one.
 */
#include "cli_options.h"

#include <algorithm>
#include <charconv>

namespace sv::server {

CliOptions::CliOptions(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            positional_.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw UsageError("unknown option " + arg);
        if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
        // Takes the next argument even if it starts with dashes; a repeated option keeps its last
        // value.
        values_[name] = args[++i];
    }
}

std::optional<std::string> CliOptions::value(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::string CliOptions::required(const std::string& name) const {
    if (auto v = value(name)) return *v;
    throw UsageError("option --" + name + " is required");
}

long CliOptions::number(const std::string& name, long fallback, long low, long high) const {
    const auto text = value(name);
    if (!text) return fallback;
    long result = 0;
    const auto parsed = std::from_chars(text->data(), text->data() + text->size(), result);
    // Parsing stops at the first unusable character, so the pointer test rejects "12x"; empty or
    // overflowing text sets the error code.
    if (parsed.ec != std::errc() || parsed.ptr != text->data() + text->size() || result < low ||
        result > high)
        throw UsageError("--" + name + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return result;
}

} // namespace sv::server
