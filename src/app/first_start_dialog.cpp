#include "first_start_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace sv {

FirstStartDialog::FirstStartDialog(const QString& folder, QWidget* parent) : QDialog(parent) {
    setObjectName("FirstStartDialog");
    setWindowTitle(QStringLiteral("Stockvane"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblWelcome = new QLabel(tr("Welcome to Stockvane"), this);
    lblWelcome->setObjectName("lblWelcome");
    QFont heading = lblWelcome->font();
    heading.setBold(true);
    // The window's font may be set in pixels or in points.
    if (heading.pixelSize() > 0)
        heading.setPixelSize(heading.pixelSize() * 7 / 5);
    else
        heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lblWelcome->setFont(heading);

    lblText = new QLabel(
        tr("Stockvane keeps the daily closing prices of every share of one market for the last "
           "750 market days (about three years) in its prices file, stockvane.dat, and brings "
           "that file up to date each evening.\n\n"
           "This folder has no prices file yet:\n%1\n\n"
           "Import the price files you have downloaded (Yahoo CSV files, bulk ASCII files, or a "
           "spreadsheet's date, name and close columns), make a demo market here to try "
           "Stockvane out, or choose the folder that holds your prices file.")
            .arg(QDir::toNativeSeparators(folder)),
        this);
    lblText->setObjectName("lblText");
    lblText->setWordWrap(true);
    lblText->setMinimumWidth(440);

    btnImport = choiceButton(tr("&Import Price Files\u2026"), "btnImport", Choice::Import);
    btnDemo = choiceButton(tr("Create &Demo Market Here"), "btnDemo", Choice::CreateDemo);
    btnChooseFolder = choiceButton(tr("&Choose Folder\u2026"), "btnChooseFolder", Choice::ChooseFolder);
    btnQuit = choiceButton(tr("&Quit"), "btnQuit", Choice::Quit);
    btnImport->setDefault(true);
    btnImport->setFocus();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnImport, btnDemo, btnChooseFolder}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnQuit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWelcome);
    layout->addWidget(lblText);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

QPushButton* FirstStartDialog::choiceButton(const QString& caption, const char* name, Choice choice) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, [this, choice] {
        choice_ = choice;
        choice == Choice::Quit ? reject() : accept();
    });
    return button;
}

} // namespace sv
