// The first start in an empty folder, and the import dialog's report after importing a folder
// of price files: both in a scratch folder of a fixed name, never the user's own, so that the
// paths the pictures show stay the same from run to run.
#include "picture_file.h"
#include "window_shots.h"

#include "app/first_start_dialog.h"
#include "app/import_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace sv::screenshots {

namespace {

// The width the help shows its large pictures at, as the window's overview.
constexpr int HelpPaneWidth = 660;

// A fresh folder under the system's temporary folder.
QString freshFolder(const QString& name) {
    QDir folder(QDir::temp().filePath(QStringLiteral("stockvane-guide/") + name));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}

// The price files of the folder (.csv), copied into a fresh Downloads folder.
QString downloadedCopy(const QString& priceFiles) {
    const QString downloads = freshFolder(QStringLiteral("Downloads"));
    const QDir from(priceFiles);
    for (const QString& name : from.entryList({QStringLiteral("*.csv")}, QDir::Files))
        QFile::copy(from.filePath(name), downloads + '/' + name);
    return downloads;
}

} // namespace

void WindowShots::firstStart() {
    FirstStartDialog greeting(freshFolder(QStringLiteral("Stockvane")));
    greeting.show();
    settle();
    save(greeting.grab().toImage(), "first-start.png");
}

void WindowShots::importReport(const QString& priceFiles) {
    const QString downloads = downloadedCopy(priceFiles);
    const std::filesystem::path programs = QCoreApplication::applicationDirPath().toStdString();
    ImportDialog dialog(
        freshFolder(QStringLiteral("Stockvane")), programs,
        {[](QWidget*) { return QStringList(); }, [downloads](QWidget*) { return downloads; }});
    dialog.resize(900, 480); // the report's lines whole
    dialog.show();
    settle();
    dialog.addFolderButton->click();
    dialog.importButton->click();
    const bool done = QTest::qWaitFor(
        [&] { return dialog.cancelButton->text() == QStringLiteral("&Close"); }, 120000);
    settle();
    // Made as wide as the report's lines, then shown at the help pane's width.
    save(done ? scaledWithCallouts(dialog.grab().toImage(), HelpPaneWidth, {}) : QImage(),
         "import-report.png");
    QDir(QDir::temp().filePath(QStringLiteral("stockvane-guide"))).removeRecursively();
}

} // namespace sv::screenshots
