/*
 * Carries out the choices of a first start, each step in a modal dialog that must close before the
 * next begins. The folder returned tells the caller where to go on, whether or not the import or
 * demo succeeded; no folder means the program ends.
 */
#include "start_flow.h"

#include "demo_home.h"
#include "first_start_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace sv {

// The .bak file alone is enough, so a folder that has lost only its prices file does not count as
// new.
bool hasPricesFiles(const QString& folder) {
    const QDir home(folder);
    return home.exists(QStringLiteral("stockvane.dat")) ||
           home.exists(QStringLiteral("stockvane.bak"));
}

std::optional<QString> chooseFolder(const QString& from) {
    const QString chosen =
        QFileDialog::getExistingDirectory(nullptr, QObject::tr("Stockvane Folder"), from);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

void createDemoMarket(const QString& folder, const std::filesystem::path& toolFolder) {
    DemoHomeDialog dialog(folder, toolFolder);
    // Begun before exec, which returns only when the dialog has closed.
    dialog.begin();
    dialog.exec();
}

std::optional<QString> greetFirstStart(const QString& folder,
                                       const std::filesystem::path& toolFolder,
                                       const ImportPickers& pickers, int& status) {
    FirstStartDialog greeting(folder);
    greeting.exec();
    status = 0;
    switch (greeting.choice()) {
    case FirstStartDialog::Choice::Import: {
        // mkpath also succeeds when the folder already exists; the import dialog opens only once
        // the folder is there.
        if (!QDir().mkpath(folder)) {
            QMessageBox::critical(nullptr, QStringLiteral("Stockvane"),
                                  QObject::tr("The folder %1 could not be made.")
                                      .arg(QDir::toNativeSeparators(folder)));
            return std::nullopt;
        }
        ImportDialog dialog(folder, toolFolder, pickers);
        dialog.exec();
        return folder;
    }
    case FirstStartDialog::Choice::CreateDemo:
        createDemoMarket(folder, toolFolder);
        return folder;
    case FirstStartDialog::Choice::ChooseFolder:
        if (std::optional<QString> chosen = chooseFolder(folder)) return chosen;
        return folder; // greeted again
    case FirstStartDialog::Choice::Quit:
        break;
    }
    return std::nullopt;
}

} // namespace sv
