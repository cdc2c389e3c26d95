#pragma once

#include "store/price_store.h"
#include "update/day_merge.h"

#include <QMutex>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace sv {

class UpdateProgressDialog;

// The download thread of one price update: fetches the answer for the days after the
// store's latest market day and merges it into its own copy of the store, asking again
// after every full answer of 252 days until the server has no more, and hands the copy to
// the GUI thread once at the end. A broken answer, a failed request or Cancel drops the
// copy, so the program's store stays as it was. Its visible steps run on the GUI thread
// through the dialog, while the thread waits for each.
class PriceDownload final : public QThread {
    Q_OBJECT
  public:
    PriceDownload(const PriceStore& store, QUrl server, std::filesystem::path keyFolder,
                  UpdateProgressDialog* dialog);
    ~PriceDownload() override;

    // Asks the thread to stop: aborts the request, or stops after the day being merged.
    void requestCancel();

    // Returns the request URL for a latest market date: <server>/getPrices.php?s=<date>.
    static QUrl requestUrl(const QUrl& server, PackedDate latest);

    // The message shown for the status byte 253 (no price data).
    static const char* const UnreachableMessage;
    // The message shown for the status byte 254: the server has no day with that date.
    static QString unknownDayMessage(PackedDate latest);

    // A request that receives no byte for this long ends as failed.
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30'000};
    // Sets the transfer timeout of the requests started from now on (tests shorten it).
    static void setTransferTimeout(std::chrono::milliseconds timeout);
    // An answer still arriving after this long is abandoned: a server that sends a byte now
    // and then never meets the transfer timeout.
    static constexpr std::chrono::milliseconds DefaultAnswerTimeLimit{10 * 60'000};
    // Sets the time limit of the answers requested from now on (tests shorten it).
    static void setAnswerTimeLimit(std::chrono::milliseconds limit);
    // Sets the body size above which a download is aborted as oversized (tests lower it);
    // MaxAnswerBytes by default.
    static void setAnswerByteCap(qint64 bytes);

  protected:
    void run() override;

  private:
    // How one request ended.
    struct Fetched {
        enum { Answer, Failed, Oversized } outcome = Answer;
        QByteArray body;
        QString failure; // the message of a failed request
    };

    Fetched fetchAnswer(QNetworkAccessManager& client);
    bool mergeRound(const QByteArray& body, bool firstRound, UpdateSummary& summary,
                    bool& complete);
    void refuse(const QString& what);
    void endWith(const QString& message);
    void showMessage(const QString& text);
    void gui(const std::function<void()>& step);

    PriceStore store_; // the thread's copy: merged here, handed to the GUI thread at the end
    QUrl server_;
    std::filesystem::path keyFolder_;
    UpdateProgressDialog* dialog_;
    std::atomic<bool> cancelled_{false};
    QMutex replyMutex_;
    QNetworkReply* reply_ = nullptr; // the running request, for Cancel
};

} // namespace sv
