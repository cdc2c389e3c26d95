#include "cli_options.h"

#include "text/whole_number.h"

#include <algorithm>

namespace sv::cli {

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

} // namespace

CommandLine splitCommandLine(const std::vector<std::string>& args) {
    const std::vector<std::string> leading = {"--file", "--format"};
    CommandLine line;
    std::size_t i = 0;
    for (; i < args.size() && isOption(args[i]); i += 2) {
        if (!contains(leading, args[i]))
            throw UsageError("option " + args[i] + " must follow the command");
        if (i + 1 >= args.size()) throw UsageError("option " + args[i] + " needs a value");
        line.options.insert(line.options.end(), {args[i], args[i + 1]});
    }
    if (i >= args.size()) throw UsageError("no command given (try --help)");
    line.command = args[i];
    line.options.insert(line.options.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        args.end());
    return line;
}

Options::Options(const std::vector<std::string>& args, const CommandOptions& accepted) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0 || arg.size() == 2)
            throw UsageError("unexpected argument '" + arg + "'");
        const std::string name = arg.substr(2);
        if (given(name)) throw UsageError("option " + arg + " is given twice");
        if (contains(accepted.flags, name)) {
            flags_.insert(name);
        } else if (contains(accepted.valued, name)) {
            if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
            values_[name] = args[++i];
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
}

std::optional<std::string> Options::value(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

int Options::number(const std::string& name, int fallback, int low, int high) const {
    const auto text = value(name);
    if (!text) return fallback;
    const auto number = parseWholeNumber(*text, low, high);
    if (!number)
        throw UsageError("--" + name + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not '" + *text + "'");
    return *number;
}

} // namespace sv::cli
