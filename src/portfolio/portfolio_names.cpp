/*
 * Finds portfolio files in a folder and decides which names a portfolio may have. Listing and name
 * checking share one case-blind comparison, so the prices file is kept out of the list and its
 * name is refused for a portfolio in whatever case it is written. Folder access uses error codes,
 * so a folder that cannot be opened gives an empty list or no file instead of an exception.
 */
#include "portfolio_names.h"

#include "portfolio_record.h"

#include <algorithm>
#include <cctype>

namespace sv {

namespace {

// The prices file's name without its extension.
constexpr std::string_view PricesFileStem = "stockvane";

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool hasExtension(const std::string& name, std::string_view extension) {
    // The name must be longer than the extension, so a file called just ".dat" does not count.
    // Only the name's end is lowered, so the extension passed in must already be lower case.
    return name.size() > extension.size() &&
           lowerAscii(name.substr(name.size() - extension.size())) == extension;
}

bool caseBlindLess(const std::string& a, const std::string& b) {
    const std::string lowerA = lowerAscii(a);
    const std::string lowerB = lowerAscii(b);
    // Names that differ only in case are ordered by exact spelling, which puts identical names
    // side by side for the duplicate removal.
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

} // namespace

std::vector<std::string> portfolioNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code sizeError;
        if (!hasExtension(name, ".dat") || !entry.is_regular_file(sizeError)) continue;
        // The four characters cut off are the ".dat" matched above, in whatever case.
        const std::string stem = name.substr(0, name.size() - 4);
        if (samePortfolioName(stem, PricesFileStem)) continue;
        const auto size = entry.file_size(sizeError);
        // The size means something only when reading it succeeded, so the error is tested first.
        if (!sizeError && isListedPortfolioSize(size)) names.push_back(stem);
    }
    std::sort(names.begin(), names.end(), caseBlindLess);
    // Growth.dat and Growth.DAT are one portfolio to the loader.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::filesystem::path> existingPortfolioFile(const std::filesystem::path& folder,
                                                           const std::string& name,
                                                           std::string_view extension) {
    std::error_code error;
    const std::filesystem::path exact = folder / (name + std::string(extension));
    // On a file system that ignores case this already finds any spelling; the scan below serves
    // those that do not.
    if (std::filesystem::exists(exact, error)) return exact;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // Only the extension is matched in any case; the name itself must agree byte for byte. The
        // length test rules out longer names: "Growth" with ".dat" accepts only entries of 10
        // bytes.
        if (file.size() == name.size() + extension.size() &&
            file.compare(0, name.size(), name) == 0 && hasExtension(file, extension))
            return entry.path();
    }
    return std::nullopt;
}

Result<void> checkPortfolioName(std::string_view name) {
    // The empty test comes first because front and back need at least one character.
    if (name.empty() || name.front() == ' ' || name.back() == ' ')
        return Failure{"A portfolio name cannot be empty or begin or end with a space."};
    if (name == "." || name == "..") return Failure{"A portfolio name cannot be \".\" or \"..\"."};
    // Bytes are read as unsigned, so the UTF-8 bytes from 0x80 up are not taken for negative
    // values below 0x20.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return Failure{
                "A portfolio name cannot contain any of the characters / \\ : * ? \" < > | "
                "or control characters."};
    if (name.back() == '.') return Failure{"A portfolio name cannot end with a full stop."};
    if (samePortfolioName(name, PricesFileStem))
        return Failure{"This name belongs to the prices file."};
    return {};
}

bool samePortfolioName(std::string_view a, std::string_view b) {
    return lowerAscii(a) == lowerAscii(b);
}

} // namespace sv
