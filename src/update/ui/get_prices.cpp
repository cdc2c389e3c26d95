/*
 * Runs one price update on a worker thread: run fetches the body, sorts it by its first byte, and
 * either shows a message or has integrate merge the days into store_. The finished store is then
 * moved to the dialog. Whatever the user sees passes through gui, which holds the worker until the
 * GUI thread has done the step. Cancelling comes from outside the thread through the atomic
 * cancelled_ and through reply_, which replyMutex_ guards.
 */
#include "get_prices.h"

#include "update/day_merge.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace sv {

const char* const TGetPrices::UnreachableMessage =
    "The connection to the price server failed. Please try again after checking your internet "
    "connection and firewall.";

TGetPrices::TGetPrices(const PriceStore& store, QUrl server, std::filesystem::path keyFolder,
                       UpdateProgressDialog* dialog)
    : store_(store), server_(std::move(server)), keyFolder_(std::move(keyFolder)), dialog_(dialog) {}

// run works on this object's members, so they must outlive it.
TGetPrices::~TGetPrices() { wait(); }

QUrl TGetPrices::requestUrl(const QUrl& server, PackedDate latest) {
    QUrl url = server;
    QString path = url.path();
    // A server path with or without a closing slash gives the same request: "/sv" and "/sv/" both
    // become "/sv/getPrices.php".
    if (path.endsWith('/')) path.chop(1);
    url.setPath(path + "/getPrices.php");
    url.setQuery(QStringLiteral("s=%1").arg(latest));
    return url;
}

void TGetPrices::requestCancel() {
    // The flag is set before reply_ is looked at, while fetchAnswer stores reply_ before it tests
    // the flag. Whichever side comes first, one of them aborts the request.
    cancelled_ = true;
    const QMutexLocker lock(&replyMutex_);
    // The abort is queued so that it runs on the thread that owns the reply. The lock keeps
    // fetchAnswer from deleting the reply between the test and the posting.
    if (reply_) QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Runs a step on the GUI thread and waits until it is done.
void TGetPrices::gui(const std::function<void()>& step) {
    // Must not be called on the GUI thread itself, where a blocking queued call would wait for
    // itself forever.
    QMetaObject::invokeMethod(dialog_, step, Qt::BlockingQueuedConnection);
}

void TGetPrices::showMessage(const QString& text) {
    gui([this, text] { dialog_->showUpdateMessage(text); });
}

void TGetPrices::run() {
    bool failed = false;
    const QByteArray body = fetchAnswer(failed);
    // An aborted request also counts as failed, so this test comes first; otherwise a cancel would
    // show the connection message.
    if (cancelled_) return; // the user cancelled the request: nothing changes
    // An empty body becomes -1 and goes on to integrate, where the decoder words the error. The
    // cast matters because char may be signed: byte 253 would otherwise read as -3 and pass for a
    // body to merge.
    const int status = failed ? UnreachableStatus : (body.isEmpty() ? -1 : static_cast<unsigned char>(body[0]));
    if (status == 0 || status > MaxAnswerDays) {
        gui([this] { dialog_->showCloseButton(); });
        if (status == 0) showMessage("Today's closing share prices are not yet available.");
        if (status == UnreachableStatus) showMessage(UnreachableMessage);
        return;
    }
    integrate(body);
}

// Sends the request and returns the whole body; failed is set when no answer came.
QByteArray TGetPrices::fetchAnswer(bool& failed) {
    QNetworkAccessManager client;
    applyProxySettings(client, keyFolder_);
    QNetworkRequest request(requestUrl(server_, store_.marketDates[DayCount - 1]));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = client.get(request);
    {
        const QMutexLocker lock(&replyMutex_);
        reply_ = reply;
    }
    // Catches a cancel that arrived before reply_ was set and so found nothing to abort.
    if (cancelled_) reply->abort();

    bool begun = false;
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, &begun](qint64 received, qint64 total) {
        if (!begun) {
            begun = true;
            gui([this, total] { dialog_->receiveBegin(total); });
        }
        gui([this, received] { dialog_->receiveProgress(received); });
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An abort above may have finished the reply already; its signal would then be past and the
    // loop would never quit.
    if (!reply->isFinished()) loop.exec();

    {
        // Cleared under the lock before the reply is deleted, so requestCancel cannot reach a dead
        // object.
        const QMutexLocker lock(&replyMutex_);
        reply_ = nullptr;
    }
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    failed = reply->error() != QNetworkReply::NoError || httpStatus != 200;
    const QByteArray body = failed ? QByteArray() : reply->readAll();
    delete reply;
    return body;
}

// Merges the answer's days into the thread's copy of the store; a broken answer leaves the
// program's store untouched and says so.
void TGetPrices::integrate(const QByteArray& body) {
    showMessage("Integrating prices");
    const DecodedAnswer decoded = decodePriceAnswer(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    const int days = decoded.answer ? static_cast<int>(decoded.answer->days.size()) : 0;
    gui([this, days] { dialog_->setBlockProgress(days); });
    std::string error = decoded.error;
    if (decoded.answer) {
        shiftForAnswer(store_, *decoded.answer);
        for (int k = 0; k < days && error.empty(); ++k) {
            // Cancel takes effect between days. store_ may be partly merged by then, but it is
            // never handed over.
            if (cancelled_) {
                gui([this] { dialog_->reloadAfterCancel(); });
                return;
            }
            const InflatedBlock block = inflateDayBlock(decoded.answer->days[static_cast<std::size_t>(k)].block);
            // The answer's days run from oldest to newest and fill the last places: with 3 days, k
            // = 0, 1, 2 go to DayCount - 3, DayCount - 2 and DayCount - 1. The first error ends
            // the loop.
            error = block.content ? mergeDayBlock(store_, *block.content, DayCount - days + k) : block.error;
            gui([this] { dialog_->stepBlockProgress(); });
        }
    }
    if (!error.empty()) {
        gui([this] { dialog_->showCloseButton(); });
        showMessage(QString::fromStdString(error) + " Your prices have not been changed.");
        return;
    }
    // Reached only when each day has merged. The worker waits during the move and must not use
    // store_ afterwards.
    gui([this] { dialog_->finishUpdate(std::move(store_)); });
}

} // namespace sv
