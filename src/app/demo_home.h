#pragma once

#include "tool_run.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QPushButton>

#include <filesystem>

namespace sv {

// The runs that make a demo market in the folder as a first run of the run command does:
// the price server's demo database, a prices file five market days behind it (so the first
// Update has days to fetch) and a demo portfolio, using the programs in the tool folder.
// What the folder already holds of these is kept.
QList<ToolStep> demoHomeSteps(const QString& folder, const std::filesystem::path& toolFolder);

// "Create Demo Market Here": makes the demo market in the background with a busy bar and
// Cancel. Accepted when the folder holds the market; on failure it says why and waits for
// Close; a cancelled run removes the market it had begun.
class DemoHomeDialog final : public QDialog {
    Q_OBJECT
  public:
    DemoHomeDialog(const QString& folder, const std::filesystem::path& toolFolder,
                   QWidget* parent = nullptr);

    QLabel* statusLabel;
    QProgressBar* progressBar;
    QPushButton* cancelButton;

    // Starts the runs; the dialog ends with accept() or reject().
    void begin();

  protected:
    void reject() override;

  private:
    void next();
    void removeUnfinishedMarket();

    QString folder_;
    QList<ToolStep> steps_;
    ToolRun* run_;
    bool newMarket_; // market.db is being made by this dialog and is not whole yet
    bool failed_ = false;
};

} // namespace sv
