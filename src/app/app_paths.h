#pragma once

#include <filesystem>

namespace sv {

// Where the program finds its files: the prices file in the working folder, portfolio files
// beside the executable (the run command makes both the Stockvane home folder).
struct AppPaths {
    std::filesystem::path dataFolder;
    std::filesystem::path programFolder;
};

} // namespace sv
