/*
 * Makes a demo market by running companion programs one after another behind a dialog. The steps
 * are settled when the dialog is constructed, from what the folder holds then; begin() starts the
 * first, and each successful finish leads through next() to the following one until the list is
 * empty and the dialog accepts. A failure keeps the dialog open with its reason, and a cancel
 * closes it once the run reports back.
 */
#include "demo_home.h"

#include "companion_programs.h"
#include "update/ui/proxy_settings.h"

#include <QDir>
#include <QVBoxLayout>

namespace sv {

// An empty folder gives three steps: demo, export, demo portfolio. One that has market.db and
// Demo.dat gives only the export.
QList<ToolStep> demoHomeSteps(const QString& folder, const std::filesystem::path& toolFolder) {
    const QString server = companionProgram(toolFolder, QStringLiteral("stockvane-priceserver"));
    const QString cli = companionProgram(toolFolder, QStringLiteral("stockvane-cli"));
    const QDir home(folder);
    QList<ToolStep> steps;
    if (!home.exists(QStringLiteral("market.db")))
        steps.append({server,
                      {"demo", "--db", "market.db"},
                      QObject::tr("Making three years of a demo market\u2026")});
    // Added without a check, so the prices file is written anew even when the market is kept.
    steps.append({server,
                  {"export", "--db", "market.db", "--back", "5", "--out", "stockvane.dat"},
                  QObject::tr("Writing the prices file\u2026")});
    if (!home.exists(QStringLiteral("Demo.dat")))
        steps.append(
            {cli, {"demo-portfolio", "Demo.dat"}, QObject::tr("Writing a demo portfolio\u2026")});
    return steps;
}

// newMarket_ is read from the folder here, before a run can create market.db; asked later, a
// half-made market would look like one that was there before.
DemoHomeDialog::DemoHomeDialog(const QString& folder, const std::filesystem::path& toolFolder,
                               QWidget* parent)
    : QDialog(parent), folder_(folder), steps_(demoHomeSteps(folder, toolFolder)),
      run_(new ToolRun(folder, this)),
      newMarket_(!QDir(folder).exists(QStringLiteral("market.db"))) {
    setObjectName("DemoHomeDialog");
    setWindowTitle(tr("Create Demo Market Here"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName("statusLabel");
    statusLabel->setWordWrap(true);
    statusLabel->setMinimumWidth(320);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setRange(0, 0); // the demo's programs tell no progress: a busy bar
    progressBar->setTextVisible(false);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName("cancelButton");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel);
    layout->addWidget(progressBar);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    connect(cancelButton, &QPushButton::clicked, this, &DemoHomeDialog::reject);
    connect(run_, &ToolRun::finished, this,
            [this](bool ok, const QString&, const QString& problem) {
                if (ok) {
                    // From here on a failed or cancelled later step leaves the market alone.
                    newMarket_ = false; // the first run made it whole
                    next();
                    return;
                }
                // Calls the base class's reject, since the override asks a running program to
                // cancel instead of closing.
                if (problem.isEmpty()) { // cancelled
                    removeUnfinishedMarket();
                    QDialog::reject();
                    return;
                }
                // Lets reject() close the dialog at once when the button, now Close, is pressed.
                failed_ = true;
                removeUnfinishedMarket();
                statusLabel->setText(tr("The demo market could not be made: %1").arg(problem));
                // A range of 0 to 0 shows as busy; 0 to 1 at value 0 stops the movement and leaves
                // the bar empty.
                progressBar->setRange(0, 1);
                progressBar->setValue(0);
                cancelButton->setText(tr("&Close"));
            });
}

// mkpath also succeeds when the folder exists already.
void DemoHomeDialog::begin() {
    if (!QDir().mkpath(folder_)) {
        failed_ = true;
        statusLabel->setText(
            tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder_)));
        cancelButton->setText(tr("&Close"));
        return;
    }
    next();
}

void DemoHomeDialog::next() {
    if (steps_.isEmpty()) {
        // The folder's market is where its updates come from.
        setLocalMarketChosen(true);
        accept();
        return;
    }
    // The step leaves the list before it runs, so the finished handler only has to call next()
    // again.
    const ToolStep step = steps_.takeFirst();
    statusLabel->setText(step.status);
    run_->start(step);
}

// Escape and the window's close button come here too, so they cancel a run just as the button
// does.
void DemoHomeDialog::reject() {
    if (failed_ || !run_->running()) {
        QDialog::reject();
        return;
    }
    statusLabel->setText(tr("Cancelling\u2026"));
    run_->cancel(); // rejected once the program has ended
}

// A market cut short is no market: a later start would take it as made.
void DemoHomeDialog::removeUnfinishedMarket() {
    // A market that was in the folder before the dialog opened is never removed.
    if (newMarket_) removeMarketFiles(folder_);
}

} // namespace sv
