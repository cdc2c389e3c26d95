// Stockvane: the program entry.
#include "main_window.h"
#include "ui/hint_mode.h"

#include <QApplication>
#include <QDir>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Stockvane");
    QApplication::setApplicationDisplayName("Stockvane");
    QApplication::setOrganizationName("Brackenly");
    // A small sans font in pixels, as the window's fixed design expects; it does not grow
    // with the desktop's text size.
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
    app.installEventFilter(new sv::TooltipBlocker(&app));

    const sv::AppPaths paths{QDir::currentPath().toStdString(),
                             QCoreApplication::applicationDirPath().toStdString()};
    sv::TForm1 window(paths, sv::messageBoxPrompts());
    if (!window.startedOk()) return 1;
    if (window.startMaximized())
        window.showMaximized();
    else
        window.show();
    return app.exec();
}
