#pragma once

#include "import_dialog.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace sv {

// True when the folder holds stockvane.dat or stockvane.bak.
bool hasPricesFiles(const QString& folder);

// The first start in a folder without a prices file: greets the user and carries out the
// choice. Returns the folder to open next (the same one once it holds a market, or after an
// import or demo that did not finish, to greet again; another one chosen), or nothing to end
// with `status`.
std::optional<QString> greetFirstStart(const QString& folder,
                                       const std::filesystem::path& toolFolder,
                                       const ImportPickers& pickers, int& status);

// Asks for another Stockvane folder; nothing when the user cancels.
std::optional<QString> chooseFolder(const QString& from);

// Makes the demo market in the folder with its progress dialog; shows a failure itself.
void createDemoMarket(const QString& folder, const std::filesystem::path& toolFolder);

} // namespace sv
