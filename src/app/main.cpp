// Stockvane: the program entry.
#include "main_window.h"
#include "ui/hint_mode.h"
#include "window_font.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Stockvane");
    QApplication::setApplicationDisplayName("Stockvane");
    QApplication::setOrganizationName("Brackenly");
    sv::useWindowFont();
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
