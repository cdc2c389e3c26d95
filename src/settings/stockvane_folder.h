#pragma once

#include <filesystem>
#include <optional>

namespace sv {

// Where the Stockvane folder (the prices file, its backup and the portfolio files) may be
// named, most explicit first.
struct FolderSources {
    std::optional<std::filesystem::path> option;      // --folder DIR
    std::optional<std::filesystem::path> environment; // $STOCKVANE_HOME
    std::optional<std::filesystem::path> lastUsed;    // the folder of the last good start
    std::filesystem::path workingFolder;
    std::filesystem::path homeFolder; // the user's home
};

// Returns the Stockvane folder: --folder, else $STOCKVANE_HOME, else the folder last used
// while it still exists, else the working folder when it holds a prices file (a portable
// copy started in place), else ~/Stockvane. Empty names count as not given.
std::filesystem::path stockvaneFolder(const FolderSources& sources);

} // namespace sv
