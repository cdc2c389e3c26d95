#include "demo_home.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace sv {

namespace {

// Runs one of the companion programs with its arguments (no shell) in the folder.
QString runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    if (!QFileInfo(program).isExecutable())
        return QObject::tr("%1 was not found.").arg(QDir::toNativeSeparators(program));
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QObject::tr("%1 failed: %2")
            .arg(QFileInfo(program).fileName(),
                 QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return {};
}

} // namespace

QString createDemoHome(const QString& folder, const QString& programFolder) {
    if (!QDir().mkpath(folder))
        return QObject::tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
    const QDir programs(programFolder);
    const QString server = programs.filePath(QStringLiteral("stockvane-priceserver"));
    const QString cli = programs.filePath(QStringLiteral("stockvane-cli"));
    const QDir home(folder);
    QString problem;
    if (!home.exists(QStringLiteral("market.db")))
        problem = runTool(server, {"demo", "--db", "market.db"}, folder);
    if (problem.isEmpty())
        problem = runTool(server, {"export", "--db", "market.db", "--back", "5", "--out", "stockvane.dat"},
                          folder);
    if (problem.isEmpty() && !home.exists(QStringLiteral("Demo.dat")))
        problem = runTool(cli, {"demo-portfolio", "Demo.dat"}, folder);
    return problem;
}

} // namespace sv
