/*
 * Checks two helpers that work on a request's head. RequestHeadCheck takes the head line by line:
 * start() opens each request, line() returns a fault or an empty string, and ended() turns true at
 * the empty line after the request line. judge runs one whole head through that sequence and stops
 * at the first fault. loggedClient is separate and picks the client address to log.
 */
#include "http/request_head_check.h"
#include "http/request_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace sv::server {
namespace {

// Feeds the head's lines (each with its line end) and returns the first refusal, or "" when
// the head passed; `ended` tells whether the empty line was taken as its end.
std::string judge(const std::vector<std::string>& lines, bool* ended = nullptr) {
    RequestHeadCheck check;
    check.start();
    for (const std::string& line : lines)
        if (std::string fault = check.line(line); !fault.empty()) return fault;
    // Reached only when no line was refused; after a refusal the caller's flag keeps its old
    // value.
    if (ended) *ended = check.ended();
    return "";
}

// A Content-Length passes when its value is zero once blanks are trimmed, so "\t000 " is accepted,
// and a header with an empty value is no fault.
TEST(RequestHeadCheck, PlainHeadsPassAndEndAtTheEmptyLine) {
    const std::vector<std::vector<std::string>> heads = {
        {"GET /getPrices.php?s=1 HTTP/1.1\r\n", "Host: a\r\n", "\r\n"},
        {"GET / HTTP/1.1\r\n", "Content-Length: 0\r\n", "X-Empty:\r\n", "\r\n"},
        {"GET / HTTP/1.1\r\n", "content-length:\t000 \r\n", "Accept: */*\r\n", "\r\n"},
        {"GET / HTTP/1.0\r\n", "X-Forwarded-For: 10.0.0.1\r\n", "Connection: close\r\n", "\r\n"},
    };
    for (const auto& head : heads) {
        bool ended = false;
        EXPECT_EQ(judge(head, &ended), "") << head[1];
        EXPECT_TRUE(ended) << head[1];
    }
    // Starts as true so that the check for false below proves that judge wrote it.
    bool ended = true;
    EXPECT_EQ(judge({"\r\n"}, &ended), "") << "an empty request line is the library's to refuse";
    EXPECT_FALSE(ended) << "the request line never ends the head";
}

// Transfer-Encoding is refused whatever its value, even when empty, and names match in any case.
// 18446744073709551616 is 2 to the power 64: arithmetic that wrapped at 64 bits would read it as 0
// and let it pass.
TEST(RequestHeadCheck, RefusesWhatCouldHideASecondRequest) {
    const struct {
        std::string line;
        std::string fault;
    } cases[] = {
        {"Content-Length: 45\r\n", "request with a body"},
        {"CONTENT-LENGTH: 1\r\n", "request with a body"},
        {"Transfer-Encoding: chunked\r\n", "request with a body"},
        {"transfer-encoding: identity\r\n", "request with a body"},
        {"Transfer-Encoding:\r\n", "request with a body"},
        {"Content-Length: -1\r\n", "malformed Content-Length"},
        {"Content-Length: +0\r\n", "malformed Content-Length"},
        {"Content-Length: 18446744073709551616\r\n", "malformed Content-Length"},
        {"Content-Length: 0, 0\r\n", "malformed Content-Length"},
        {"Content-Length: %30\r\n", "malformed Content-Length"},
        {"Content-Length:\r\n", "malformed Content-Length"},
        {"Content-Length : 45\r\n", "malformed header name"},
        {"Content-Length\t: 45\r\n", "malformed header name"},
        {": 45\r\n", "malformed header name"},
        {"X-Note\r\n", "header line without a colon"},
        {" Content-Length: 45\r\n", "folded header line"},
        {"\tmore\r\n", "folded header line"},
        {"Host: a\n", "bare LF in the request head"},
        {"\n", "bare LF in the request head"},
        {"Host: a\rContent-Length: 45\r\n", "bare CR in the request head"},
    };
    // The lines before the tested one are good, so the fault can only come from it; the closing
    // empty line is not reached, as judge returns at the first fault.
    for (const auto& c : cases)
        EXPECT_EQ(judge({"GET / HTTP/1.1\r\n", "Host: a\r\n", c.line, "\r\n"}), c.fault) << c.line;
    // Each zero length would pass alone, so only the repetition is at fault, and it is found
    // although the case differs.
    EXPECT_EQ(judge({"GET / HTTP/1.1\r\n", "Content-Length: 0\r\n", "content-length: 0\r\n"}),
              "duplicate Content-Length");
    EXPECT_EQ(judge({"GET / HTTP/1.1\n"}), "bare LF in the request head");
}

TEST(RequestHeadCheck, StartForgetsTheLastRequest) {
    RequestHeadCheck check;
    check.start();
    for (const char* line : {"GET / HTTP/1.1\r\n", "Content-Length: 0\r\n", "\r\n"})
        EXPECT_EQ(check.line(line), "");
    // Without this reset ended() would stay true and the next Content-Length would count as a
    // duplicate of the last request's.
    check.start();
    EXPECT_FALSE(check.ended());
    for (const char* line : {"GET / HTTP/1.1\r\n", "Content-Length: 0\r\n", "\r\n"})
        EXPECT_EQ(check.line(line), "") << "a Content-Length in each request is no duplicate";
    EXPECT_TRUE(check.ended());
}

// The forwarded address counts only if the proxy is trusted and the peer is loopback, in its IPv4,
// IPv6 or mapped form. The last entry of the list is taken; if that is no address, as after a
// trailing comma, the peer is logged and not an earlier entry.
TEST(LoggedClient, TakesTheProxysLastAddressOnlyFromATrustedLoopbackProxy) {
    const struct {
        const char* peer;
        const char* forwardedFor;
        bool trustProxy;
        const char* logged;
    } cases[] = {
        {"127.0.0.1", "203.0.113.9", true, "203.0.113.9"},
        {"127.0.0.1", "10.9.9.9, 203.0.113.9", true, "203.0.113.9"},
        {"127.0.0.1", " 2001:db8::7 ", true, "2001:db8::7"},
        {"::1", "203.0.113.9", true, "203.0.113.9"},
        {"::ffff:127.0.0.1", "203.0.113.9", true, "203.0.113.9"},
        {"127.0.0.1", "203.0.113.9", false, "127.0.0.1"},
        {"192.0.2.4", "203.0.113.9", true, "192.0.2.4"},
        {"127.0.0.1", "", true, "127.0.0.1"},
        {"127.0.0.1", "203.0.113.9, me at home", true, "127.0.0.1"},
        {"127.0.0.1", "203.0.113.9,", true, "127.0.0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loggedClient(c.peer, c.forwardedFor, c.trustProxy), c.logged)
            << c.peer << " " << c.forwardedFor << " " << c.trustProxy;
}

} // namespace
} // namespace sv::server
