#pragma once

#include <filesystem>

namespace sv {

// Where the program finds its files: the prices file and the market in the Stockvane folder,
// portfolio files in the portfolio folder (the Stockvane folder too, outside tests), and the
// companion programs (stockvane-priceserver, stockvane-cli) in the tool folder: beside the
// executable when it is left empty.
struct AppPaths {
    std::filesystem::path dataFolder;
    std::filesystem::path programFolder;
    std::filesystem::path toolFolder = {};
};

} // namespace sv
