#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Returns the names (file names without ".dat") of the portfolio files in the folder: every
// regular *.dat file below 10,000 bytes, in the order the directory listing gives them. The
// prices file shares the folder and the extension; it is never a portfolio, however small.
std::vector<std::string> portfolioNames(const std::filesystem::path& folder);

// Returns why a name (UTF-8) cannot name a portfolio file, or an empty text when it can: it
// must not be blank or start or end with a blank, must not hold a path separator, a character
// some file systems reserve or a control character, must not be "." or "..", and must not be
// the prices file's name, which a portfolio's save would overwrite.
std::string portfolioNameProblem(std::string_view name);

// True when two portfolio names would name the same files on a file system that ignores
// case, as many do.
bool samePortfolioName(std::string_view a, std::string_view b);

} // namespace sv
