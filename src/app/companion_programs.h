#pragma once

#include <QString>

#include <filesystem>

namespace sv {

// Returns the path of a companion program (stockvane-priceserver, stockvane-cli) in the tool
// folder, or beside this executable when the folder is empty.
QString companionProgram(const std::filesystem::path& toolFolder, const QString& name);

} // namespace sv

namespace sv {

// Removes the market files (market.db and its journals) of the folder: for a market that a
// cancelled or failed first run began and did not finish.
void removeMarketFiles(const QString& folder);

} // namespace sv
