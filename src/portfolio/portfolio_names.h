#pragma once

#include "result/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// Returns the names (file names without ".dat") of the portfolio files in the folder: every
// regular *.dat file below 10,000 bytes, the extension in any case ("GROWTH.DAT" copied from
// Windows is the portfolio GROWTH), sorted by name without regard to case. The prices file
// shares the folder and the extension; it is never a portfolio, however small.
std::vector<std::string> portfolioNames(const std::filesystem::path& folder);

// Returns the entry of the folder named `name` followed by `extension` (".dat" or ".bak"),
// the extension matched in any case and the exact spelling preferred; nothing when there is
// none.
std::optional<std::filesystem::path> existingPortfolioFile(const std::filesystem::path& folder,
                                                           const std::string& name,
                                                           std::string_view extension);

// Succeeds when a name (UTF-8) can name a portfolio file, else fails saying why: it must not
// be blank or start or end with a blank, must not hold a path separator, a character some
// file systems reserve or a control character, must not be "." or "..", and must not be the
// prices file's name, which a portfolio's save would overwrite.
Result<void> checkPortfolioName(std::string_view name);

// True when two portfolio names would name the same files on a file system that ignores
// case, as many do.
bool samePortfolioName(std::string_view a, std::string_view b);

} // namespace sv
