// Stockvane: the program entry.
#include "early_prices_read.h"
#include "first_paint_report.h"
#include "main_window.h"
#include "settings/settings_keys.h"
#include "settings/stockvane_folder.h"
#include "start_flow.h"
#include "ui/hint_mode.h"
#include "window_font.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSettings>

#include <optional>

namespace {

std::optional<std::filesystem::path> pathOrNone(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return std::filesystem::path(text.toStdString());
}

// The Stockvane folder of this run: from --folder, $STOCKVANE_HOME, the last folder used,
// the working folder or ~/Stockvane.
QString startFolder(const QCommandLineParser& options) {
    QSettings settings;
    const sv::FolderSources sources{
        pathOrNone(options.value(QStringLiteral("folder"))),
        pathOrNone(qEnvironmentVariable("STOCKVANE_HOME")),
        pathOrNone(settings.value(sv::settings_keys::Folder).toString()),
        QDir::currentPath().toStdString(), QDir::homePath().toStdString()};
    return QDir(QString::fromStdString(sv::stockvaneFolder(sources).string())).absolutePath();
}

// Runs the window on the folder, or greets a first start there; returns the next folder to
// try, or nothing to end with `status`.
std::optional<QString> runWindow(const QString& folder, sv::EarlyPricesRead& early, int& status) {
    if (!sv::hasPricesFiles(folder))
        return sv::greetFirstStart(folder, {}, sv::fileDialogPickers(), status);
    const std::filesystem::path path = folder.toStdString();
    sv::MainWindow window(sv::AppPaths{path, path}, sv::messageBoxPrompts(), &early);
    sv::markStartUp("window made");
    if (window.startedOk()) {
        QSettings().setValue(sv::settings_keys::Folder, folder);
        sv::reportFirstPaint(&window);
        window.startMaximized() ? window.showMaximized() : window.show();
        sv::markStartUp("window shown");
        status = QApplication::exec();
        return std::nullopt;
    }
    // A prices file that cannot be read.
    status = 1;
    switch (window.startChoice()) {
    case sv::MainWindow::StartChoice::ChooseFolder:
        return sv::chooseFolder(folder);
    case sv::MainWindow::StartChoice::CreateDemo:
        sv::createDemoMarket(folder, {});
        return folder;
    case sv::MainWindow::StartChoice::Quit:
        break;
    }
    return std::nullopt;
}

// Reads a PNG image. A reader left to detect the format loads and asks every image-format
// plugin first, which costs the start-up more than the decoding.
QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void setIdentity() {
    QCoreApplication::setApplicationName(sv::settings_keys::Application);
    QCoreApplication::setApplicationVersion(QStringLiteral(STOCKVANE_VERSION));
    QCoreApplication::setOrganizationName(sv::settings_keys::Organization);
}

void addOptions(QCommandLineParser& options) {
    options.setApplicationDescription(
        QObject::tr("Share prices, lists, portfolios and backtests."));
    options.addHelpOption();
    options.addVersionOption();
    options.addOption({QStringLiteral("folder"),
                       QObject::tr("The Stockvane folder with the prices and portfolio files."),
                       QObject::tr("DIR")});
}

// Answers --help and --version, and ends the process, before a QApplication exists: that
// needs a display, which a terminal over ssh lacks. Otherwise returns the folder the window
// will open, so that its prices can be read while the display is reached. Anything else,
// errors included, is left to the window's own parse, where Qt's options such as -platform
// are known.
std::optional<QString> answerHelpOrFindFolder(int argc, char** argv) {
    int count = argc;
    const QCoreApplication core(count, argv);
    setIdentity();
    QCommandLineParser options;
    addOptions(options);
    if (!options.parse(QCoreApplication::arguments())) return std::nullopt;
    for (const char* name : {"help", "help-all", "version"})
        if (options.isSet(QString::fromLatin1(name))) options.process(core); // prints and exits
    return startFolder(options);
}

} // namespace

int main(int argc, char** argv) {
    sv::startUpClock();
    // The window draws with QPainter alone: the X platform's OpenGL set-up is time wasted.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    const std::optional<QString> expected = answerHelpOrFindFolder(argc, argv);
    sv::EarlyPricesRead early;
    if (expected && sv::hasPricesFiles(*expected)) early.start(expected->toStdString());
    QApplication app(argc, argv);
    sv::markStartUp("application made");
    setIdentity();
    QApplication::setApplicationDisplayName("Stockvane");
    QGuiApplication::setDesktopFileName(QStringLiteral("stockvane"));
    QApplication::setWindowIcon(
        QPixmap::fromImage(readPng(QStringLiteral(":/icons/stockvane.png"))));

    QCommandLineParser options;
    addOptions(options);
    options.process(app);

    sv::useWindowFont();
    sv::markStartUp("font set");
    app.installEventFilter(new sv::TooltipBlocker(&app));
    int status = 0;
    // The early parse, when it could read the options, saw the same ones.
    std::optional<QString> folder = expected ? expected : startFolder(options);
    while (folder)
        folder = runWindow(*folder, early, status);
    return status;
}
