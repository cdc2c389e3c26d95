#include "window_folder_setting.h"

#include <QSettings>

namespace sv::cli {

std::optional<std::filesystem::path> windowLastFolder() {
    const QString folder =
        QSettings(QStringLiteral("Brackenly"), QStringLiteral("Stockvane"))
            .value(QStringLiteral("folder"))
            .toString();
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdU16String());
}

} // namespace sv::cli
