#pragma once

#include "update/day_merge.h"
#include "update/ui/update_host.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <filesystem>

namespace sv {

class PriceDownload;

// The small dialog of one price update: what the download thread is doing, its progress,
// and Cancel, which turns to Close once the update ends: with what it brought, or with a
// message. Modal to the main window, always on top; it frees itself when closed.
class UpdateProgressDialog final : public QDialog {
    Q_OBJECT
  public:
    UpdateProgressDialog(UpdateHost& host, QWidget* parent);
    ~UpdateProgressDialog() override;

    // Starts the download thread for the store and shows the dialog.
    void downloadPrices(const PriceStore& store, const QUrl& server,
                        const std::filesystem::path& keyFolder);

    // True while the download thread runs.
    bool isDownloading() const { return downloadThread_ != nullptr; }

    QLabel* messageLabel;
    QProgressBar* progressBar;
    QPushButton* cancelButton;

    // The steps the download thread asks for; each runs on the GUI thread.
    void receiveBegin(qint64 expectedBytes);
    void receiveProgress(qint64 receivedBytes);
    void showUpdateMessage(const QString& message);
    void setBlockProgress(int dayCount);
    void stepBlockProgress();
    void showCloseButton();
    // Hands the updated store to the window, then shows the summary and Close; ignored
    // once Cancel was pressed.
    void finishUpdate(PriceStore&& store, const UpdateSummary& summary);

    // Returns what an update brought, as the dialog shows it at the end.
    static QString summaryText(const UpdateSummary& summary);

  public slots:
    void onCancelClicked();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void stopThread();
    void layOut();

    UpdateHost& host_;
    PriceDownload* downloadThread_ = nullptr;
    bool cancelling_ = false; // Cancel or the close box was used: nothing is handed over
};

} // namespace sv
