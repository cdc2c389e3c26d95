// stockvane-help-screenshots: takes the pictures of the real window that the help's topics
// show, on Qt's offscreen platform, so that scripts/help-screenshots can make them afresh
// whenever the window changes.
//
//   stockvane-help-screenshots --home DIR --out DIR [--server URL]
//       the window on the Stockvane folder DIR (a prices file and a portfolio), first
//       updated from the price server at URL when given;
//   stockvane-help-screenshots --start DIR --out DIR
//       the first-start greeting, and the import dialog's report on the folder DIR of
//       price files (imported into a scratch folder);
//   stockvane-help-screenshots --help-window --out DIR
//       the help window on its first page, with the pictures compiled into this program.
#include "settings/settings_keys.h"
#include "window_shots.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// One screen of a common desktop size at 96 dpi, whatever the machine has.
void useOffscreenDesk(const QTemporaryDir& scratch) {
    QFile screens(scratch.filePath(QStringLiteral("screens.json")));
    if (screens.open(QIODevice::WriteOnly))
        screens.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1280,
                      "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.fileName()).toUtf8());
}

// Settings, the proxy's key and every standard folder go to the scratch folder: the
// pictures never read or change the user's own.
void isolateSettings(const QTemporaryDir& scratch) {
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 2;
    useOffscreenDesk(scratch);
    isolateSettings(scratch);
    QApplication app(argc, argv);
    QApplication::setApplicationName(sv::settings_keys::Application);
    QApplication::setOrganizationName(sv::settings_keys::Organization);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       scratch.filePath(QStringLiteral("settings")));

    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("home"), QStringLiteral("The Stockvane folder."), "DIR"});
    options.addOption({QStringLiteral("out"), QStringLiteral("Where the pictures go."), "DIR"});
    options.addOption(
        {QStringLiteral("server"), QStringLiteral("The price server to update from."), "URL"});
    options.addOption({QStringLiteral("help-window"), QStringLiteral("Take the help window.")});
    options.addOption({QStringLiteral("start"),
                       QStringLiteral("Take the first start and an import of the price files."),
                       "DIR"});
    options.process(app);
    const QString out = options.value(QStringLiteral("out"));
    if (out.isEmpty() || !QDir().mkpath(out)) {
        qCritical("--out DIR is needed");
        return 2;
    }
    sv::screenshots::WindowShots shots(out);
    if (options.isSet(QStringLiteral("help-window"))) return shots.helpWindow() ? 0 : 1;
    if (options.isSet(QStringLiteral("start")))
        return shots.start(options.value(QStringLiteral("start"))) ? 0 : 1;
    const QString home = options.value(QStringLiteral("home"));
    if (home.isEmpty()) {
        qCritical("--home DIR is needed");
        return 2;
    }
    return shots.window(home, options.value(QStringLiteral("server"))) ? 0 : 1;
}
