#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sv {

// Portfolio files are small; the prices file in the same folder is far larger.
inline constexpr std::uintmax_t PortfolioFileLimit = 10000;

// Returns the names (file names without ".dat") of the portfolio files in the folder: every
// regular *.dat file below 10,000 bytes, in the order the directory listing gives them.
std::vector<std::string> portfolioNames(const std::filesystem::path& folder);

} // namespace sv
