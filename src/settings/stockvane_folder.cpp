/*
 * Tries the possible folders in order and returns the first that qualifies, creating nothing, so
 * the result need not exist.
 */
#include "stockvane_folder.h"

namespace sv {

namespace {

bool given(const std::optional<std::filesystem::path>& path) {
    return path && !path->empty();
}

} // namespace

std::filesystem::path stockvaneFolder(const FolderSources& sources) {
    if (given(sources.option)) return *sources.option;
    if (given(sources.environment)) return *sources.environment;
    // With an error_code these checks return false instead of throwing, so a folder that cannot be
    // examined is passed over.
    std::error_code error;
    if (given(sources.lastUsed) && std::filesystem::is_directory(*sources.lastUsed, error))
        return *sources.lastUsed;
    if (std::filesystem::exists(sources.workingFolder / "stockvane.dat", error) ||
        std::filesystem::exists(sources.workingFolder / "stockvane.bak", error))
        return sources.workingFolder;
    return sources.homeFolder / "Stockvane";
}

} // namespace sv
