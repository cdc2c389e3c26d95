#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sv::cli {

// A mistake on the command line; its text is the one-line error shown on stderr.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The options one command accepts: those followed by a value and bare flags.
struct CommandOptions {
    std::vector<std::string> valued;
    std::vector<std::string> flags;
};

// "--name value" options and "--flag" switches of one command, each given at most once.
class Options {
  public:
    // Throws UsageError for an unknown or repeated option, a missing value or a bare argument.
    Options(const std::vector<std::string>& args, const CommandOptions& accepted);

    std::optional<std::string> value(const std::string& name) const;
    bool flag(const std::string& name) const { return flags_.count(name) > 0; }
    bool given(const std::string& name) const { return value(name) || flag(name); }

    // Returns the option as a whole number within low..high, or the fallback when it is
    // absent; throws UsageError for anything else.
    int number(const std::string& name, int fallback, int low, int high) const;

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

// The command word and the option words around it, in their order.
struct CommandLine {
    std::string command;
    std::vector<std::string> options;
};

// Returns the command and its options. The options every command takes (--file, --format)
// may come before the command as well as after it; any other option before it, or no
// command at all, throws UsageError.
CommandLine splitCommandLine(const std::vector<std::string>& args);

} // namespace sv::cli
