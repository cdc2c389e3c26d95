#pragma once

#include <filesystem>

namespace sv::platform {

// The user's home folder: $HOME (else the password database) on POSIX systems, the profile
// folder on Windows. Empty when none can be found.
std::filesystem::path homeFolder();

} // namespace sv::platform
