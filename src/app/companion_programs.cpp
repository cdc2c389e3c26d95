/*
 * Builds the paths of the companion programs and deletes the files of a market.
 */
#include "companion_programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace sv {

// The name comes without an extension; on Windows "stockvane-cli" becomes "stockvane-cli.exe".
QString companionProgram(const std::filesystem::path& toolFolder, const QString& name) {
    const QDir folder(toolFolder.empty() ? QCoreApplication::applicationDirPath()
                                         : QString::fromStdString(toolFolder.string()));
#ifdef Q_OS_WIN
    return folder.filePath(name + QStringLiteral(".exe"));
#else
    return folder.filePath(name);
#endif
}

} // namespace sv

namespace sv {

// A file that isn't there is no error: the results of the removals are ignored.
void removeMarketFiles(const QString& folder) {
    const QDir home(folder);
    for (const char* name : {"market.db", "market.db-journal", "market.db-wal", "market.db-shm"})
        QFile::remove(home.filePath(QString::fromLatin1(name)));
}

} // namespace sv
