#include "price_download.h"

#include "store/packed.h"
#include "update/ui/local_server.h"
#include "update/ui/network_failure.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

namespace sv {

namespace {

std::atomic<qint64> transferTimeoutMs{PriceDownload::DefaultTransferTimeout.count()};
std::atomic<qint64> answerTimeLimitMs{PriceDownload::DefaultAnswerTimeLimit.count()};
std::atomic<qint64> answerByteCap{static_cast<qint64>(MaxAnswerBytes)};

// A server that began its answer and then sent nothing for the transfer timeout.
QString stoppedSendingMessage() {
    return QCoreApplication::translate("PriceDownload",
                                       "The price server stopped sending its answer.") +
           ' ' + TryAgainSentence;
}

// A server still sending when the answer's time is up, a little at a time.
QString tooSlowMessage(qint64 limitMs) {
    const QString limit =
        limitMs % 60'000 == 0
            ? QCoreApplication::translate("PriceDownload", "%1 minutes").arg(limitMs / 60'000)
            : QCoreApplication::translate("PriceDownload", "%1 seconds").arg(limitMs / 1000.0);
    return QCoreApplication::translate("PriceDownload",
                                       "The price server sent its answer too slowly: it was still "
                                       "arriving after %1.")
               .arg(limit) +
           ' ' + TryAgainSentence;
}

// The transfer timeout aborts the request as cancelled (Cancel is told apart before).
bool isTimeout(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError;
}

// The status byte of a server that holds no market day with the date asked for.
constexpr int UnknownDayStatus = 254;

} // namespace

const char* const PriceDownload::UnreachableMessage =
    "The connection to the price server failed. Please try again after checking your internet "
    "connection and firewall.";

PriceDownload::PriceDownload(const PriceStore& store, QUrl server, std::filesystem::path keyFolder,
                             UpdateProgressDialog* dialog)
    : store_(store), server_(std::move(server)), keyFolder_(std::move(keyFolder)), dialog_(dialog) {
}

PriceDownload::~PriceDownload() {
    wait();
}

QString PriceDownload::unknownDayMessage(PackedDate latest) {
    return tr("The price server does not know the latest day of your prices file, %1: the file "
              "and the server are of different markets, or the server's history starts later. "
              "Your prices have not been changed.")
        .arg(QString::fromStdString(dateText(latest)));
}

void PriceDownload::setTransferTimeout(std::chrono::milliseconds timeout) {
    transferTimeoutMs = timeout.count();
}

void PriceDownload::setAnswerByteCap(qint64 bytes) {
    answerByteCap = bytes;
}

void PriceDownload::setAnswerTimeLimit(std::chrono::milliseconds limit) {
    answerTimeLimitMs = limit.count();
}

QUrl PriceDownload::requestUrl(const QUrl& server, PackedDate latest) {
    QUrl url = server;
    QString path = url.path();
    if (path.endsWith('/')) path.chop(1);
    url.setPath(path + "/getPrices.php");
    url.setQuery(QStringLiteral("s=%1").arg(latest));
    return url;
}

void PriceDownload::requestCancel() {
    cancelled_ = true;
    const QMutexLocker lock(&replyMutex_);
    if (reply_) QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Runs a step on the GUI thread and waits until it is done.
void PriceDownload::gui(const std::function<void()>& step) {
    QMetaObject::invokeMethod(dialog_, step, Qt::BlockingQueuedConnection);
}

void PriceDownload::showMessage(const QString& text) {
    gui([this, text] { dialog_->showUpdateMessage(text); });
}

// Ends the update with a message and the Close button; the program's store is untouched.
void PriceDownload::endWith(const QString& message) {
    gui([this] { dialog_->showCloseButton(); });
    showMessage(message);
}

// Ends the update over an answer that cannot be merged.
void PriceDownload::refuse(const QString& what) {
    endWith(what + " Your prices have not been changed.");
}

void PriceDownload::run() {
    QNetworkAccessManager client;
    // The folder's own server is on this computer: a proxy could not reach its loopback port.
    if (LocalServer::runsAt(server_)) {
        client.setProxy(QNetworkProxy::NoProxy);
    } else if (const QString problem = applyProxySettings(client, keyFolder_); !problem.isEmpty()) {
        endWith(problem);
        return;
    }
    UpdateSummary summary;
    for (bool firstRound = true;; firstRound = false) {
        const Fetched fetched = fetchAnswer(client);
        if (cancelled_) return; // the user cancelled: nothing changes
        if (fetched.outcome == Fetched::Failed) {
            endWith(fetched.failure);
            return;
        }
        if (fetched.outcome == Fetched::Oversized) {
            refuse(QString::fromStdString(oversizedAnswerError()));
            return;
        }
        bool complete = false;
        if (!mergeRound(fetched.body, firstRound, summary, complete)) return;
        if (complete) break;
    }
    gui([this, summary] { dialog_->finishUpdate(std::move(store_), summary); });
}

// Merges one answer into the thread's store and adds what it brought to the summary.
// Returns false when the update ends with this answer (with its message, or cancelled);
// sets complete when the server has no more days to send.
bool PriceDownload::mergeRound(const QByteArray& body, bool firstRound, UpdateSummary& summary,
                               bool& complete) {
    const int status = body.isEmpty() ? -1 : static_cast<unsigned char>(body[0]);
    if (status == 0 && !firstRound) { // a full answer was the last one
        complete = true;
        return true;
    }
    if (firstRound && (status == 0 || status > MaxAnswerDays)) {
        gui([this] { dialog_->showCloseButton(); });
        if (status == 0) showMessage("Today's closing share prices are not yet available.");
        if (status == UnreachableStatus) showMessage(UnreachableMessage);
        if (status == UnknownDayStatus)
            showMessage(unknownDayMessage(store_.marketDates[DayCount - 1]));
        return false;
    }
    if (status > MaxAnswerDays) {
        refuse(QStringLiteral("The price server answered the request for the days after %1 "
                              "with the status %2 instead of more days.")
                   .arg(QString::fromStdString(dateText(store_.marketDates[DayCount - 1])))
                   .arg(status));
        return false;
    }

    showMessage("Integrating prices");
    const Result<PriceAnswer> decoded = decodePriceAnswer(
        std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    if (!decoded) {
        refuse(QString::fromStdString(decoded.error()));
        return false;
    }
    const int days = static_cast<int>(decoded->days.size());
    gui([this, days] { dialog_->setBlockProgress(days); });
    const Result<MergedAnswer> merged = applyPriceAnswer(store_, *decoded, [this](int) {
        gui([this] { dialog_->stepBlockProgress(); });
        return !cancelled_;
    });
    if (!merged) {
        refuse(QString::fromStdString(merged.error()));
        return false;
    }
    if (merged->outcome == MergeOutcome::Cancelled) return false; // the copy is dropped
    summary += merged->summary;
    complete = days < MaxAnswerDays;
    return true;
}

// Sends the request for the days after the store's latest and waits for the whole body.
PriceDownload::Fetched PriceDownload::fetchAnswer(QNetworkAccessManager& client) {
    QNetworkRequest request(requestUrl(server_, store_.marketDates[DayCount - 1]));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(transferTimeoutMs.load()));
    QNetworkReply* reply = client.get(request);
    {
        const QMutexLocker lock(&replyMutex_);
        reply_ = reply;
    }
    if (cancelled_) reply->abort();

    const qint64 cap = answerByteCap.load();
    bool begun = false;
    bool oversized = false;
    bool tooSlow = false;
    // The server has answered once its head is in: the dialog says so from then on.
    const auto begin = [this, &begun](qint64 total) {
        if (begun) return;
        begun = true;
        gui([this, total] { dialog_->receiveBegin(total); });
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, begin] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        begin(length.isValid() ? length.toLongLong() : -1);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [this, reply, cap, begin, &oversized](qint64 received, qint64 total) {
                if (oversized) return;
                if (received > cap) { // no real answer is this long: stop receiving it
                    oversized = true;
                    reply->abort();
                    return;
                }
                begin(total);
                gui([this, received] { dialog_->receiveProgress(received); });
            });
    // The transfer timeout ends a silence; this ends an answer trickling in for ever.
    QTimer limit;
    limit.setSingleShot(true);
    const qint64 limitMs = answerTimeLimitMs.load();
    connect(&limit, &QTimer::timeout, reply, [reply, &tooSlow] {
        tooSlow = true;
        reply->abort();
    });
    limit.start(std::chrono::milliseconds(limitMs));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    limit.stop();

    {
        const QMutexLocker lock(&replyMutex_);
        reply_ = nullptr;
    }
    Fetched fetched;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (oversized || reply->bytesAvailable() > cap) {
        fetched.outcome = Fetched::Oversized;
    } else if (tooSlow && !cancelled_) {
        fetched.outcome = Fetched::Failed;
        fetched.failure = tooSlowMessage(limitMs);
    } else if (begun && httpStatus == 200 && isTimeout(reply->error())) {
        fetched.outcome = Fetched::Failed;
        fetched.failure = stoppedSendingMessage();
    } else if (reply->error() != QNetworkReply::NoError || httpStatus != 200) {
        fetched.outcome = Fetched::Failed;
        fetched.failure = updateFailureMessage(reply->error(), httpStatus);
    } else {
        fetched.body = reply->readAll();
    }
    delete reply;
    return fetched;
}

} // namespace sv
