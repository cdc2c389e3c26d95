#pragma once

#include "options.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sv::cmdline {

// One option of a command: "--name VALUE" when `value` names the value, a bare switch when
// it is empty.
struct OptionSpec {
    std::string name;
    std::string value;
    std::string help;
};

// A command word with its one-line help, its options and, when it takes bare arguments,
// their name and help ("FILE"); the command itself checks how many it got.
struct CommandSpec {
    std::string name;
    std::string help;
    std::vector<OptionSpec> options;
    std::string arguments = {};
    std::string argumentsHelp = {};
};

// A program of commands. A `leading` option may also stand before the command word, for
// the commands that list it among their own options.
struct ToolSpec {
    std::string name;
    std::string version;
    std::string description; // the top help's first lines
    std::string footer;      // the top help's last lines
    std::vector<std::string> leading;
    std::vector<CommandSpec> commands;
    // The top help's usage lines, "Usage: " included, in place of the generic one.
    std::string usage = {};
};

// Runs a command with its options; returns the exit status.
using CommandRunner = std::function<int(const std::string& command, const Options& options)>;

// Parses the arguments (without the program name) and runs the command they name. "--help"
// (on its own or after a command) and "--version" write their text to `out` and return 0;
// a usage mistake, here or thrown by `run` as UsageError, writes "name: message" on one line
// to `err` and returns 2. Options take their value as "--name value" or "--name=value".
// Other exceptions of `run` (FileError among them) pass through, for guardedMain.
int runCommandLine(const ToolSpec& tool, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err, const CommandRunner& run);

// Returns the status of `body`, or 1 with "name: what" on `err` for an exception it throws
// (a FileError, or any other failure of the run);
// then flushes `out` and returns 1 with a message when the output could not be written, so
// that a full disk or a closed pipe is never a success.
int guardedMain(const std::string& name, std::ostream& out, std::ostream& err,
                const std::function<int()>& body);

} // namespace sv::cmdline
