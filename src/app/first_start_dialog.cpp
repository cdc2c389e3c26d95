/*
 * Shows the welcome dialog for a folder without a prices file and records which way on the user
 * picks. The four buttons come from choiceButton, which ties each to its Choice; a click stores
 * that choice and then ends the dialog, with Quit as a rejection and the others as acceptance.
 */
#include "first_start_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sv {

FirstStartDialog::FirstStartDialog(const QString& folder, QWidget* parent) : QDialog(parent) {
    setObjectName("FirstStartDialog");
    setWindowTitle(QStringLiteral("Stockvane"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    welcomeLabel = new QLabel(tr("Welcome to Stockvane"), this);
    welcomeLabel->setObjectName("welcomeLabel");
    // pixelSize() is -1 for a font set in points, which picks the branch. Both enlarge by 1.4: 20
    // pixels become 28 and 10 points become 14.
    QFont heading = welcomeLabel->font();
    heading.setBold(true);
    // The window's font may be set in pixels or in points.
    if (heading.pixelSize() > 0)
        heading.setPixelSize(heading.pixelSize() * 7 / 5);
    else
        heading.setPointSizeF(heading.pointSizeF() * 1.4);
    welcomeLabel->setFont(heading);

    textLabel = new QLabel(
        tr("Stockvane keeps the daily closing prices of every share of one market for the last "
           "750 market days (about three years) in its prices file, stockvane.dat, and brings "
           "that file up to date each evening.\n\n"
           "This folder has no prices file yet:\n%1\n\n"
           "Import the price files you have downloaded (Yahoo CSV files, bulk ASCII files, or a "
           "spreadsheet's date, name and close columns), make a demo market here to try "
           "Stockvane out, or choose the folder that holds your prices file.")
            .arg(QDir::toNativeSeparators(folder)),
        this);
    textLabel->setObjectName("textLabel");
    textLabel->setWordWrap(true);
    // A label that wraps has no firm width of its own; this keeps the long text from becoming a
    // narrow column.
    textLabel->setMinimumWidth(440);

    importButton = choiceButton(tr("&Import Price Files\u2026"), "importButton", Choice::Import);
    demoButton = choiceButton(tr("Create &Demo Market Here"), "demoButton", Choice::CreateDemo);
    chooseFolderButton =
        choiceButton(tr("&Choose Folder\u2026"), "chooseFolderButton", Choice::ChooseFolder);
    quitButton = choiceButton(tr("&Quit"), "quitButton", Choice::Quit);
    // Enter on the freshly opened dialog therefore means Import.
    importButton->setDefault(true);
    importButton->setFocus();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {importButton, demoButton, chooseFolderButton})
        buttons->addWidget(button);
    // The stretch sets Quit apart at the far end of the row.
    buttons->addStretch();
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(welcomeLabel);
    layout->addWidget(textLabel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

// The button belongs to the dialog, which deletes it.
QPushButton* FirstStartDialog::choiceButton(const QString& caption, const char* name,
                                            Choice choice) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, choice] {
        // Stored before the dialog ends, so whatever runs on its end already finds the choice.
        // Escape rejects without passing here and leaves choice_ as it was.
        choice_ = choice;
        choice == Choice::Quit ? reject() : accept();
    });
    return button;
}

} // namespace sv
