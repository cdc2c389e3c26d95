/*
 * Imports price files by running a companion program, in up to two runs of the same ToolRun. The
 * user collects paths, startImport launches the import, and imported then either finishes or
 * launches an export that writes stockvane.dat, whose end exported handles. stage_ steers all of
 * this: it decides which controls are usable, which handler receives the end of a run, and what
 * reject does. It must therefore be set before a run is started.
 */
#include "import_dialog.h"

#include "companion_programs.h"
#include "update/ui/proxy_settings.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace sv {

// A cancelled dialog gives an empty list or an empty string, and the callers treat both as nothing
// chosen. A free function has no tr of its own, so the texts are translated in ImportDialog's
// context.
ImportPickers fileDialogPickers() {
    return {[](QWidget* parent) {
                return QFileDialog::getOpenFileNames(
                    parent, ImportDialog::tr("Price Files"), QDir::homePath(),
                    ImportDialog::tr("Price files (*.csv *.txt *.zip);;All files (*)"));
            },
            [](QWidget* parent) {
                return QFileDialog::getExistingDirectory(
                    parent, ImportDialog::tr("Folder of Price Files"), QDir::homePath());
            }};
}

ImportDialog::ImportDialog(const QString& folder, const std::filesystem::path& toolFolder,
                           ImportPickers pickers, QWidget* parent)
    : QDialog(parent), folder_(folder),
      server_(companionProgram(toolFolder, QStringLiteral("stockvane-priceserver"))),
      pickers_(std::move(pickers)), run_(new ToolRun(folder, this)) {
    setObjectName("ImportDialog");
    setWindowTitle(tr("Import Price Files"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    createControls();
    connect(run_, &ToolRun::progress, this, [this](qint64 done, qint64 total) {
        // A total of 0 leaves the range at 0 to 0, which Qt draws as a busy bar.
        progressBar->setRange(0, static_cast<int>(std::clamp<qint64>(total, 0, INT_MAX)));
        progressBar->setValue(static_cast<int>(std::clamp<qint64>(done, 0, total)));
        statusLabel->setText(tr("Reading the price files: %1 of %2\u2026").arg(done).arg(total));
    });
    connect(run_, &ToolRun::finished, this,
            [this](bool ok, const QString& output, const QString& problem) {
                // Both runs report through this one signal, so only stage_ tells them apart.
                stage_ == Stage::Importing ? imported(ok, output, problem)
                                           : exported(ok, output, problem);
            });
    // Comes after createControls because it touches nearly every control; it also hides the
    // progress bar and the empty report.
    setStage(Stage::Choosing);
    showInto();
    addFilesButton->setFocus(); // the first thing to do
}

void ImportDialog::createControls() {
    pathsLabel = new QLabel(tr("Price files, folders of them or .zip archives:"), this);
    pathList = new QListWidget(this);
    pathList->setObjectName("pathList");
    pathList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pathsLabel->setBuddy(pathList);
    addFilesButton = new QPushButton(tr("Add &Files\u2026"), this);
    addFilesButton->setObjectName("addFilesButton");
    addFolderButton = new QPushButton(tr("Add F&older\u2026"), this);
    addFolderButton->setObjectName("addFolderButton");
    removeButton = new QPushButton(tr("&Remove"), this);
    removeButton->setObjectName("removeButton");
    grpUnits = new QGroupBox(tr("The files' prices are in"), this);
    penceRadio = new QRadioButton(tr("&pence (as most UK price files)"), grpUnits);
    penceRadio->setObjectName("penceRadio");
    poundsRadio = new QRadioButton(tr("po&unds (multiplied by 100)"), grpUnits);
    poundsRadio->setObjectName("poundsRadio");
    // One unit is chosen from the start, and the two buttons exclude each other as children of one
    // group box. That lets startImport ask poundsRadio alone.
    penceRadio->setChecked(true);
    auto* units = new QVBoxLayout(grpUnits);
    units->addWidget(penceRadio);
    units->addWidget(poundsRadio);
    intoLabel = new QLabel(this);
    intoLabel->setObjectName("intoLabel");
    intoLabel->setWordWrap(true);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName("statusLabel");
    statusLabel->setWordWrap(true);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setTextVisible(false);
    reportPane = new QPlainTextEdit(this);
    reportPane->setObjectName("reportPane");
    reportPane->setReadOnly(true);
    reportPane->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportPane->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    importButton = new QPushButton(tr("&Import"), this);
    importButton->setObjectName("importButton");
    importButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName("cancelButton");

    auto* pathButtons = new QHBoxLayout;
    pathButtons->addWidget(addFilesButton);
    pathButtons->addWidget(addFolderButton);
    pathButtons->addWidget(removeButton);
    pathButtons->addStretch();
    auto* endButtons = new QHBoxLayout;
    endButtons->addStretch();
    endButtons->addWidget(importButton);
    endButtons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathsLabel);
    layout->addWidget(pathList, 1);
    layout->addLayout(pathButtons);
    layout->addWidget(grpUnits);
    layout->addWidget(intoLabel);
    layout->addWidget(statusLabel);
    layout->addWidget(progressBar);
    layout->addWidget(reportPane, 3);
    layout->addLayout(endButtons);
    resize(560, 420);

    connect(addFilesButton, &QPushButton::clicked, this,
            [this] { addPaths(pickers_.files(this)); });
    connect(addFolderButton, &QPushButton::clicked, this, [this] {
        const QString folder = pickers_.folder(this);
        // An empty path means the picker was cancelled and must not become an entry of the list.
        if (!folder.isEmpty()) addPaths({folder});
    });
    connect(removeButton, &QPushButton::clicked, this, [this] {
        // Deleting an item also takes it out of the list. Setting the same stage again then
        // refreshes the buttons, so Import goes grey when the last path is gone.
        qDeleteAll(pathList->selectedItems());
        setStage(stage_);
    });
    connect(importButton, &QPushButton::clicked, this, &ImportDialog::startImport);
    connect(cancelButton, &QPushButton::clicked, this, &ImportDialog::reject);
}

// Paths are made absolute before they are compared, so a file added once by a relative and once by
// its absolute path is listed once. startImport relies on the absolute form when it passes the
// entries as arguments.
void ImportDialog::addPaths(const QStringList& paths) {
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (pathList->findItems(absolute, Qt::MatchExactly).isEmpty()) pathList->addItem(absolute);
    }
    setStage(stage_);
}

// Says where the prices go: a new market, or the days after the last one of the market there.
void ImportDialog::showInto() {
    intoLabel->setText(
        hasLocalMarket(folder_.toStdString())
            ? tr("The days after the last day of market.db in %1 are added to it.")
                  .arg(QDir::toNativeSeparators(folder_))
            : tr("A new market is made: market.db in %1.").arg(QDir::toNativeSeparators(folder_)));
}

// Brings the controls in line with the stage, the number of paths and report_. Call it again with
// the current stage after changing the list, and set report_ before calling it, since the report
// pane shows only when that text is not empty.
void ImportDialog::setStage(Stage stage) {
    stage_ = stage;
    const bool choosing = stage == Stage::Choosing;
    const bool running = stage == Stage::Importing || stage == Stage::Exporting;
    for (QWidget* control :
         {static_cast<QWidget*>(pathList), static_cast<QWidget*>(addFilesButton),
          static_cast<QWidget*>(addFolderButton), static_cast<QWidget*>(grpUnits)})
        control->setEnabled(choosing);
    removeButton->setEnabled(choosing && pathList->count() > 0);
    importButton->setEnabled(choosing && pathList->count() > 0);
    importButton->setVisible(stage != Stage::Done);
    progressBar->setVisible(running);
    reportPane->setVisible(!report_.isEmpty());
    cancelButton->setText(stage == Stage::Done ? tr("&Close") : tr("&Cancel"));
    // Import is hidden by now, so Enter should press Close. No path leads from Done back to
    // another stage, so the default need not be restored.
    if (stage == Stage::Done) cancelButton->setDefault(true);
}

void ImportDialog::startImport() {
    if (stage_ != Stage::Choosing || pathList->count() == 0) return;
    // Has to be asked before the run, which may itself create the market. imported uses the answer
    // to decide whether to remove files after a failure and whether to write the prices file.
    newMarket_ = !hasLocalMarket(folder_.toStdString());
    report_.clear();
    reportPane->clear();
    QStringList arguments{QStringLiteral("import"),
                          QStringLiteral("--db"),
                          QStringLiteral("market.db"),
                          QStringLiteral("--units"),
                          poundsRadio->isChecked() ? QStringLiteral("pounds")
                                                   : QStringLiteral("pence"),
                          QStringLiteral("--progress")};
    // Absolute paths only: a name cannot be taken for an option.
    for (int i = 0; i < pathList->count(); ++i)
        arguments.append(pathList->item(i)->text());
    // A busy bar until the first progress report sets a real range.
    progressBar->setRange(0, 0);
    statusLabel->setText(tr("Looking for the price files\u2026"));
    setStage(Stage::Importing);
    run_->start({server_, arguments, {}});
}

void ImportDialog::imported(bool ok, const QString& output, const QString& problem) {
    if (!ok) {
        // Nothing was changed; a market this import began is no market.
        if (newMarket_) removeMarketFiles(folder_);
        // A failed run with an empty problem text is taken as cancelled by the user.
        backToChoosing(problem.isEmpty()
                           ? tr("The import was cancelled. Nothing was changed.")
                           : tr("The import was refused: %1\nNothing was changed.").arg(problem));
        return;
    }
    report_ = output;
    reportPane->setPlainText(report_);
    // Set before the export, so the choice stands even if writing the prices file fails or is
    // cancelled.
    setLocalMarketChosen(true);
    // With an old market and a stockvane.dat in place, the file is left for Update to extend. A
    // new market, or a missing file, calls for a full export.
    const bool writePrices =
        newMarket_ || !QFile::exists(QDir(folder_).filePath(QStringLiteral("stockvane.dat")));
    if (!writePrices) {
        statusLabel->setText(tr("Imported. Update now brings the new days into your prices file."));
        setStage(Stage::Done);
        return;
    }
    // The prices file in use, if any, is kept as the backup that Undo returns to.
    const QDir home(folder_);
    // Reached with an existing file only when the market is new. The old backup is removed first
    // because QFile::copy does not overwrite.
    if (QFile::exists(home.filePath(QStringLiteral("stockvane.dat")))) {
        QFile::remove(home.filePath(QStringLiteral("stockvane.bak")));
        QFile::copy(home.filePath(QStringLiteral("stockvane.dat")),
                    home.filePath(QStringLiteral("stockvane.bak")));
    }
    // The export is not given --progress, so the bar stays busy throughout.
    progressBar->setRange(0, 0);
    statusLabel->setText(tr("Writing the prices file\u2026"));
    setStage(Stage::Exporting);
    // This starts the second run from within the finished signal of the first, so ToolRun must be
    // ready for a new start when it emits that signal.
    run_->start(
        {server_, {"export", "--db", "market.db", "--back", "0", "--out", "stockvane.dat"}, {}});
}

void ImportDialog::exported(bool ok, const QString& output, const QString& problem) {
    // A failed export ends in Done and not in Choosing, because the import before it stands.
    if (!ok) {
        statusLabel->setText(
            problem.isEmpty()
                ? tr("The market was imported; writing the prices file was cancelled.")
                : tr("The market was imported, but the prices file could not be written: %1")
                      .arg(problem));
        setStage(Stage::Done);
        return;
    }
    // Set only here, so it stays unset when the export failed, was cancelled or was not needed,
    // although the dialog is accepted in those cases too.
    pricesWritten_ = true;
    // Appended, so the pane shows the import's report followed by the export's.
    report_ += output;
    reportPane->setPlainText(report_);
    statusLabel->setText(tr("Imported, and the prices file written. Close opens it."));
    setStage(Stage::Done);
}

// The path list and the units are kept, so the user can correct them and try again. The stage is
// set before the focus, since a disabled button cannot take it.
void ImportDialog::backToChoosing(const QString& status) {
    statusLabel->setText(status);
    setStage(Stage::Choosing);
    showInto();
    addFilesButton->setFocus(); // the first thing to do
}

// Cancel, Close, Escape and the close box all end up here. After Done the dialog counts as
// accepted; during a run it stays open and only asks the program to stop; otherwise it closes as
// rejected. A cancelled import then returns to choosing, while a cancelled export goes on to Done.
void ImportDialog::reject() {
    if (stage_ == Stage::Done) {
        accept();
        return;
    }
    if (run_->running()) {
        statusLabel->setText(tr("Cancelling\u2026"));
        run_->cancel(); // back to choosing once the program has ended
        return;
    }
    QDialog::reject();
}

} // namespace sv
