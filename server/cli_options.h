#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sv::server {

// A command-line mistake; its text is shown with the usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "--name value" options and bare arguments of one command. Every option takes a value.
class CliOptions {
public:
    CliOptions(const std::vector<std::string>& args, const std::vector<std::string>& known);

    std::optional<std::string> value(const std::string& name) const;
    std::string required(const std::string& name) const;
    long number(const std::string& name, long fallback, long low, long high) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

} // namespace sv::server
