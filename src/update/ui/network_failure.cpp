/*
 * Turns the error code and HTTP status of a failed request into one message for the user. The
 * table of known errors is asked first, the status next, and a general sentence covers the rest,
 * so the first part is never empty when TryAgainSentence is added.
 */
#include "network_failure.h"

#include <QCoreApplication>

namespace sv {

namespace {

// Must equal the context written in the table's QT_TRANSLATE_NOOP entries, or the translations are
// not found.
constexpr const char* Context = "PriceDownload";

// The first sentence for each error that names its cause.
constexpr struct {
    QNetworkReply::NetworkError error;
    // Kept untranslated here; the lookup happens at each call, in the language installed then.
    const char* cause;
} Causes[] = {
    {QNetworkReply::TimeoutError,
     QT_TRANSLATE_NOOP("PriceDownload", "The price server did not answer in time.")},
    {QNetworkReply::OperationCanceledError,
     QT_TRANSLATE_NOOP("PriceDownload", "The price server did not answer in time.")},
    {QNetworkReply::ConnectionRefusedError,
     QT_TRANSLATE_NOOP("PriceDownload", "The price server refused the connection.")},
    {QNetworkReply::HostNotFoundError,
     QT_TRANSLATE_NOOP("PriceDownload", "The price server's host name was not found.")},
    {QNetworkReply::ProxyConnectionRefusedError,
     QT_TRANSLATE_NOOP("PriceDownload", "The proxy server refused the connection.")},
    {QNetworkReply::ProxyAuthenticationRequiredError,
     QT_TRANSLATE_NOOP("PriceDownload",
                       "The proxy server asks for a valid user name and password.")},
    {QNetworkReply::ProxyNotFoundError,
     QT_TRANSLATE_NOOP("PriceDownload", "The proxy server's host name was not found.")},
    {QNetworkReply::ProxyTimeoutError,
     QT_TRANSLATE_NOOP("PriceDownload", "The proxy server did not answer in time.")},
};

} // namespace

QString updateFailureMessage(QNetworkReply::NetworkError error, int httpStatus) {
    QString cause;
    for (const auto& known : Causes)
        if (known.error == error) cause = QCoreApplication::translate(Context, known.cause);
    // Reached only for errors outside the table: a 404 gives "HTTP status 404", while 0 or 200
    // falls through to the general sentence.
    if (cause.isEmpty() && httpStatus != 0 && httpStatus != 200)
        cause = QCoreApplication::translate("PriceDownload",
                                            "The price server answered with HTTP status %1.")
                    .arg(httpStatus);
    // The program's old message, for every cause it cannot name.
    if (cause.isEmpty()) cause = "The connection to the price server failed.";
    return cause + ' ' + TryAgainSentence;
}

} // namespace sv
