#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sv::server {

// Runs one command line of stockvane-priceserver (arguments without the program name).
// Returns the process exit status: 0 success, 1 failure, 2 bad usage.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace sv::server
