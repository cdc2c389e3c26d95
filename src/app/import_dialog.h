#pragma once

#include "tool_run.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <functional>

namespace sv {

// How the dialog asks for the files and the folder to import (tests answer them).
struct ImportPickers {
    std::function<QStringList(QWidget* parent)> files;
    std::function<QString(QWidget* parent)> folder;
};
// The system's file and folder dialogs.
ImportPickers fileDialogPickers();

// "Import Price Files": asks for files or folders and the units, imports them into market.db
// of the Stockvane folder in the background (a progress bar and Cancel), shows the import's
// report, and writes stockvane.dat from the market when the folder has no prices file yet or
// the market is new (the old prices file becomes stockvane.bak). A refused or cancelled import
// changes nothing and leaves the dialog ready for another try.
class ImportDialog final : public QDialog {
    Q_OBJECT
  public:
    ImportDialog(const QString& folder, const std::filesystem::path& toolFolder,
                 ImportPickers pickers, QWidget* parent = nullptr);

    // True once stockvane.dat was written from the market: the window opens it.
    bool pricesWritten() const { return pricesWritten_; }

    QLabel* pathsLabel;
    QListWidget* pathList;
    QPushButton* addFilesButton;
    QPushButton* addFolderButton;
    QPushButton* removeButton;
    QGroupBox* grpUnits;
    QRadioButton* penceRadio;
    QRadioButton* poundsRadio;
    QLabel* intoLabel;
    QLabel* statusLabel;
    QProgressBar* progressBar;
    QPlainTextEdit* reportPane;
    QPushButton* importButton;
    QPushButton* cancelButton;

  protected:
    void reject() override;

  private:
    enum class Stage { Choosing, Importing, Exporting, Done };

    void createControls();
    void addPaths(const QStringList& paths);
    void startImport();
    void imported(bool ok, const QString& output, const QString& problem);
    void exported(bool ok, const QString& output, const QString& problem);
    void backToChoosing(const QString& status);
    void setStage(Stage stage);
    void showInto();

    QString folder_;
    QString server_; // the stockvane-priceserver program
    ImportPickers pickers_;
    ToolRun* run_;
    Stage stage_ = Stage::Choosing;
    bool newMarket_ = false; // market.db did not exist when this import began
    bool pricesWritten_ = false;
    QString report_;
};

} // namespace sv
