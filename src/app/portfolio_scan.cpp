/*
 * Lists the portfolio files of a folder by looking only at extension, file type and size, never at
 * the contents. A folder that cannot be opened gives an empty list, and an entry whose size cannot
 * be read is left out.
 */
#include "portfolio_scan.h"

#include <algorithm>
#include <cctype>

namespace sv {

namespace {

bool hasDatExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    // Lower-casing lets "ABC.DAT" count too; the unsigned char keeps bytes above 127 valid for
    // tolower.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dat";
}

} // namespace

std::vector<std::string> portfolioNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code sizeError;
        if (!hasDatExtension(name) || !entry.is_regular_file(sizeError)) continue;
        const auto size = entry.file_size(sizeError);
        if (!sizeError && size < PortfolioFileLimit) names.push_back(name.substr(0, name.size() - 4));
    }
    return names;
}

} // namespace sv
