#pragma once

#include <QNetworkReply>
#include <QString>

namespace sv {

// The last sentence of every failed-request message, as the program has always said it.
inline constexpr const char* TryAgainSentence =
    "Please try again after checking your internet connection and firewall.";

// Returns the message of a failed price request: a first sentence naming the cause (no
// answer in time, connection refused, host name not found, the proxy's refusal or its
// demand for a password, or the HTTP status of an answer other than 200), else "The
// connection to the price server failed.", followed by TryAgainSentence. httpStatus is
// the answer's status code, 0 when no answer came. OperationCanceledError is taken as the
// transfer timeout: the download aborts by itself only then (Cancel and an oversized
// answer are told apart before).
QString updateFailureMessage(QNetworkReply::NetworkError error, int httpStatus);

} // namespace sv
