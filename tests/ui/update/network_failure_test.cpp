/*
 * Checks, as a table of network errors with HTTP statuses, the sentence that updateFailureMessage
 * gives the user when a price request fails. Each case pairs an error with the cause it must name;
 * the advice about connection and firewall is appended to each, so a case states just what
 * differs. No dialog or network is needed, since the function works from two plain values.
 */
#include "update/ui/network_failure.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(UpdateFailureMessage, NamesTheCauseItKnows) {
    // Starts with a space because it is joined straight onto a cause that ends with a full stop.
    const QString tryAgain =
        " Please try again after checking your internet connection and firewall.";
    const QString unknown = "The connection to the price server failed.";
    const struct {
        const char* name;
        QNetworkReply::NetworkError error;
        // Zero means that no HTTP status arrived. A status alone does not decide the text: 204
        // with no error is named, while 200 with a connection closed early falls back to the
        // unknown text.
        int httpStatus;
        QString cause;
    } cases[] = {
        {"transfer timeout", QNetworkReply::OperationCanceledError, 0,
         "The price server did not answer in time."},
        {"connection timeout", QNetworkReply::TimeoutError, 0,
         "The price server did not answer in time."},
        {"refused", QNetworkReply::ConnectionRefusedError, 0,
         "The price server refused the connection."},
        {"unknown host", QNetworkReply::HostNotFoundError, 0,
         "The price server's host name was not found."},
        {"proxy refused", QNetworkReply::ProxyConnectionRefusedError, 0,
         "The proxy server refused the connection."},
        {"proxy password", QNetworkReply::ProxyAuthenticationRequiredError, 407,
         "The proxy server asks for a valid user name and password."},
        {"unknown proxy host", QNetworkReply::ProxyNotFoundError, 0,
         "The proxy server's host name was not found."},
        {"proxy timeout", QNetworkReply::ProxyTimeoutError, 0,
         "The proxy server did not answer in time."},
        {"server error", QNetworkReply::InternalServerError, 500,
         "The price server answered with HTTP status 500."},
        {"no such page", QNetworkReply::ContentNotFoundError, 404,
         "The price server answered with HTTP status 404."},
        {"a status Qt takes as no error", QNetworkReply::NoError, 204,
         "The price server answered with HTTP status 204."},
        {"closed early", QNetworkReply::RemoteHostClosedError, 0, unknown},
        {"TLS failure", QNetworkReply::SslHandshakeFailedError, 0, unknown},
        {"closed after a 200", QNetworkReply::RemoteHostClosedError, 200, unknown},
        {"unknown network error", QNetworkReply::UnknownNetworkError, 0, unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateFailureMessage(c.error, c.httpStatus), c.cause + tryAgain) << c.name;
}

} // namespace
} // namespace sv
