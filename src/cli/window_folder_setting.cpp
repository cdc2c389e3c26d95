/*
 * Looks up the folder in the window's settings through QSettings; a missing entry reads as an
 * empty string and gives nothing.
 */
#include "window_folder_setting.h"

#include "settings/settings_keys.h"
#include <QSettings>

namespace sv::cli {

std::optional<std::filesystem::path> windowLastFolder() {
    const QString folder = QSettings(settings_keys::Organization, settings_keys::Application)
                               .value(settings_keys::Folder)
                               .toString();
    if (folder.isEmpty()) return std::nullopt;
    // Handing over UTF-16 lets the path convert it, so non-ASCII folder names survive.
    return std::filesystem::path(folder.toStdU16String());
}

} // namespace sv::cli
