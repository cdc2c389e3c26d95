#pragma once

#include "store/price_store.h"

#include <QMutex>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

class QNetworkReply;

namespace sv {

class UpdateProgressDialog;

// The download thread of one price update: fetches the answer for the days after the
// store's latest market day and merges them into a copy of the store, so that a broken
// answer leaves the program's store as it was. Its visible steps run on the GUI thread
// through the dialog, while the thread waits for each.
class TGetPrices final : public QThread {
    Q_OBJECT
public:
    TGetPrices(const PriceStore& store, QUrl server, std::filesystem::path keyFolder,
               UpdateProgressDialog* dialog);
    ~TGetPrices() override;

    // Asks the thread to stop: aborts the request, or stops before the next day's merge.
    void requestCancel();

    // Returns the request URL for a latest market date: <server>/getPrices.php?s=<date>.
    static QUrl requestUrl(const QUrl& server, PackedDate latest);

    // The message shown when the request fails.
    static const char* const UnreachableMessage;

protected:
    void run() override;

private:
    QByteArray fetchAnswer(bool& failed);
    void integrate(const QByteArray& body);
    void showMessage(const QString& text);
    void gui(const std::function<void()>& step);

    PriceStore store_; // a copy: merged here, handed over to the GUI thread when complete
    QUrl server_;
    std::filesystem::path keyFolder_;
    UpdateProgressDialog* dialog_;
    std::atomic<bool> cancelled_{false};
    QMutex replyMutex_;
    QNetworkReply* reply_ = nullptr; // the running request, for Cancel
};

} // namespace sv
