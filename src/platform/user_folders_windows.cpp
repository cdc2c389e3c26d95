/*
 * Finds the user's home folder from the environment: USERPROFILE first, then HOMEDRIVE joined with
 * HOMEPATH, and an empty path otherwise.
 */
#include "user_folders.h"

#include <cstdlib>

namespace sv::platform {

std::filesystem::path homeFolder() {
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"); profile && *profile) return profile;
    const wchar_t* drive = _wgetenv(L"HOMEDRIVE");
    const wchar_t* path = _wgetenv(L"HOMEPATH");
    if (drive && path) return std::filesystem::path(drive) / path;
    return {};
}

} // namespace sv::platform
