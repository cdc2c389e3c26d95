#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace sv::cmdline {

// A mistake on the command line; its text is the one-line error shown on stderr.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file the command could not read or write (missing, damaged, a full disk): no mistake on
// the command line, so it fails the run with status 1 as any other failure does. Its text is
// the one-line error shown on stderr.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The options given to one command, each at most once, and its bare arguments in order.
class Options {
  public:
    Options() = default;
    Options(std::map<std::string, std::string> values, std::set<std::string> flags,
            std::vector<std::string> positional);

    std::optional<std::string> value(const std::string& name) const;
    bool flag(const std::string& name) const { return flags_.count(name) > 0; }
    bool given(const std::string& name) const { return value(name) || flag(name); }
    const std::vector<std::string>& positional() const { return positional_; }

    // Returns the option's value; throws UsageError when it is absent.
    std::string required(const std::string& name) const;

    // Returns the option as a whole number (an optional sign, decimal digits) within
    // low..high, or the fallback when it is absent; throws UsageError for anything else.
    template <typename Int>
    Int number(const std::string& name, Int fallback, std::type_identity_t<Int> low,
               std::type_identity_t<Int> high) const {
        return static_cast<Int>(wholeNumber(name, fallback, low, high));
    }

  private:
    long long wholeNumber(const std::string& name, long long fallback, long long low,
                          long long high) const;

    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

} // namespace sv::cmdline
