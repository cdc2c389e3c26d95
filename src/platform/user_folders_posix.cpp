/*
 * Prefers a non-empty $HOME, then the password entry of the real user id, and gives an empty path
 * when neither helps.
 */
#include "user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace sv::platform {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services and some sudo setups start without $HOME.
    std::vector<char> buffer(16384);
    passwd entry{};
    // Stays null when the lookup succeeds but finds no entry.
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace sv::platform
