/*
 * Runs nginx with the deployed configuration in front of a real price server and checks what a
 * client sees through both: the server's own bodies and tags, repeats from the cache, slow
 * connections closed, frequent requests refused and the client's address in the server's log. Each
 * test gets a fresh market, server and nginx from the fixture, whose set-up fills a list of
 * request targets that the tests pick by position. Ordinary requests go through httplib; those
 * that need a chosen source address or exact bytes are written by hand over OpenSSL. Tests that
 * read the server's log stop the server first.
 */
#include "market_fixture.h"
#include "nginx_front.h"
#include "raw_client.h"
#include "support/server_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace sv::server {
namespace {

using namespace std::chrono_literals;
using testing::NginxFront;
using testing::RawClient;
using testing::ServerProcess;

// Sends the request's bytes over TLS from `localAddress` (a loopback address other than
// 127.0.0.1 is a client the limits apply to) and returns the HTTP status, 0 when none came.
int statusOfTlsRequest(const char* localAddress, int port, const std::string& request) {
    // A failed socket() needs no branch of its own: bind() then fails on -1 and the status stays
    // 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind() fixes only the address and the kernel picks a free source port.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, localAddress, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    // A new client context does not verify the peer by default, so the test's own certificate is
    // accepted.
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* tls = SSL_new(context);
    // The source address must be bound before connect(), and the handshake needs the connected
    // socket; the first step to fail skips the rest.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 &&
        SSL_set_fd(tls, fd) == 1 && SSL_connect(tls) == 1) {
        SSL_write(tls, request.data(), static_cast<int>(request.size()));
        char head[16] = {};
        // "HTTP/1.1 429" is 12 characters with the status at index 9. At most 15 bytes are read
        // into the zeroed 16, so atoi() always finds an end.
        if (SSL_read(tls, head, sizeof head - 1) >= 12) status = std::atoi(head + 9);
    }
    // SSL_set_fd() leaves the socket's ownership with the caller, so freeing the TLS objects does
    // not close it.
    SSL_free(tls);
    SSL_CTX_free(context);
    ::close(fd);
    return status;
}

int statusOfTlsGet(const char* localAddress, int port, const std::string& target) {
    return statusOfTlsRequest(localAddress, port,
                              "GET " + target +
                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// A demo market served by stockvane-priceserver on 127.0.0.1, with nginx in front of it as
// deploy/nginx/stockvane-priceserver.conf sets it up.
class NginxInFront : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order: nginx goes before the server behind it, and the
    // folder with the market and logs goes last.
    sv::testing::TempFolder folder;
    std::optional<ServerProcess> server;
    std::unique_ptr<NginxFront> nginx;
    std::vector<std::string> targets;

    void SetUp() override {
        if (!NginxFront::available()) GTEST_SKIP() << "nginx or openssl is not installed";
        testing::writeDemoMarket(folder / "market.db");
        server.emplace(folder / "market.db", folder / "server.log",
                       std::vector<std::string>{"--trust-proxy"}); // as its systemd unit runs it
        // A fatal failure in SetUp() keeps the test body from running, so the tests use the server
        // and nginx without checking them again.
        ASSERT_GT(server->port(), 0);
        nginx = std::make_unique<NginxFront>(folder.path(), server->port());
        ASSERT_EQ(nginx->error(), "");
        MarketDb market = MarketDb::open(folder / "market.db", false).value();
        const std::vector<MarketDay> days = market.days();
        // Counts back from the end, so the market needs at least 40 days: targets[0] asks from the
        // latest day, targets[1] from one market day earlier and targets[3] from 39 earlier.
        for (const std::size_t back : {1, 2, 6, 40})
            targets.push_back("/getPrices.php?s=" + std::to_string(days[days.size() - back].date));
    }

    httplib::Result throughNginx(const std::string& target, const httplib::Headers& headers = {}) {
        httplib::SSLClient client("127.0.0.1", nginx->tlsPort());
        client.enable_server_certificate_verification(false);
        client.set_read_timeout(5s);
        return client.Get(target.c_str(), headers);
    }
};

TEST_F(NginxInFront, AnswersAreTheServersAndARepeatComesFromTheCacheWhileTheServerIsDown) {
    httplib::Client direct("127.0.0.1", server->port());
    std::vector<std::string> bodies;
    for (const std::string& target : targets) {
        const auto fromServer = direct.Get(target.c_str());
        ASSERT_TRUE(fromServer) << target;
        const auto first = throughNginx(target);
        ASSERT_TRUE(first) << target;
        EXPECT_EQ(first->status, 200) << target;
        EXPECT_TRUE(first->body == fromServer->body) << target;
        EXPECT_EQ(first->get_header_value("ETag"), fromServer->get_header_value("ETag"));
        // The direct request went past nginx, so its cache has not met this target yet: first a
        // MISS, then a HIT.
        EXPECT_EQ(first->get_header_value("X-Cache-Status"), "MISS") << target;
        bodies.push_back(first->body);

        const auto repeat = throughNginx(target);
        EXPECT_EQ(repeat->get_header_value("X-Cache-Status"), "HIT") << target;
        const auto revalidated =
            throughNginx(target, {{"If-None-Match", fromServer->get_header_value("ETag")}});
        EXPECT_EQ(revalidated->status, 304) << target;
        // These ranges overlap: the first byte, the second, then everything. Honouring them would
        // give a 206 with more bytes than the answer has.
        const auto ranged = throughNginx(target, {{"Range", "bytes=0-0,1-1,0-"}});
        EXPECT_EQ(ranged->status, 200) << "an answer goes out whole";
        EXPECT_TRUE(ranged->body == fromServer->body) << target;
    }

    EXPECT_EQ(server->stop(), 0);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const auto cached = throughNginx(targets[k]);
        ASSERT_TRUE(cached) << targets[k];
        EXPECT_EQ(cached->status, 200) << targets[k];
        EXPECT_TRUE(cached->body == bodies[k]) << targets[k];
    }
    // Nothing has asked for this target, so nginx holds no answer and must turn to the stopped
    // server.
    const auto uncached = throughNginx("/getPrices.php?s=1");
    ASSERT_TRUE(uncached);
    EXPECT_GE(uncached->status, 500) << "the repeats came from the cache, not the server";
}

TEST_F(NginxInFront, SlowClientsAreCutOffAndOthersServed) {
    std::vector<std::unique_ptr<RawClient>> silent, trickling;
    for (int k = 0; k < 8; ++k) {
        silent.push_back(std::make_unique<RawClient>(nginx->tlsPort()));
        trickling.push_back(std::make_unique<RawClient>(nginx->tlsPort()));
    }
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 7s) {
        // A byte every half second keeps these connections from being idle for 5 s, so only a
        // limit on the handshake as a whole can end them.
        for (auto& client : trickling)
            client->send("\x16");
        const auto answer = throughNginx(targets[0]);
        EXPECT_TRUE(answer && answer->status == 200);
        std::this_thread::sleep_for(500ms);
    }
    for (auto& client : silent) {
        client->receive(100ms);
        EXPECT_TRUE(client->closed()) << "a silent client is closed after 5 s";
    }
    for (auto& client : trickling) {
        client->receive(100ms);
        EXPECT_TRUE(client->closed()) << "a handshake that trickles in is cut after 5 s";
    }
}

TEST_F(NginxInFront, ClientAskingTooOftenIsRefused) {
    std::vector<int> statuses;
    // The requests run one after another, so the first 20 statuses belong to the first 20
    // requests.
    for (int k = 0; k < 40; ++k)
        statuses.push_back(statusOfTlsGet("127.0.0.2", nginx->tlsPort(), targets[0]));
    EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 20, 200), 20)
        << "the burst is allowed";
    // How many are refused depends on how fast the loop runs, so the test asks for at least one.
    EXPECT_GT(std::count(statuses.begin(), statuses.end(), 429), 0);
    EXPECT_EQ(statusOfTlsGet("127.0.0.1", nginx->tlsPort(), targets[0]), 200)
        << "loopback is never limited";
}

// The attack nginx's kept-alive upstream connections made possible: a GET whose body is the
// unfinished head of a request for the latest day. Passed on, the server left the body
// unread, took it for the start of the next request on that connection, and so answered the
// next client ("no newer day") for the latest day; nginx cached that for the client's own
// question. Both the refusal and the cache must hold, try after try.
TEST_F(NginxInFront, ARequestSmuggledInAGetsBodyIsRefusedAndTheCacheKeepsTheRightAnswer) {
    httplib::Client direct("127.0.0.1", server->port());
    // A body longer than one byte tells this answer apart from the one for the latest day, which
    // is a single status byte.
    const auto right = direct.Get(targets[3].c_str());
    ASSERT_TRUE(right && right->status == 200 && right->body.size() > 1);
    const std::string hidden = "GET " + targets[0] + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
    char chunkSize[16];
    // Chunk sizes are written in hexadecimal: 80 bytes would be "50".
    std::snprintf(chunkSize, sizeof chunkSize, "%zx", hidden.size());
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Questions nothing has asked yet, so that nginx takes them to the server.
        const std::string n = "&n=" + std::to_string(attempt);
        const std::string head = "GET " + targets[2] + n + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        // The same body is announced in both ways HTTP/1.1 has, by length and in chunks.
        const std::string attacks[] = {
            head + "Content-Length: " + std::to_string(hidden.size()) + "\r\n\r\n" + hidden,
            head + "Transfer-Encoding: chunked\r\n\r\n" + chunkSize + "\r\n" + hidden +
                "\r\n0\r\n\r\n",
        };
        for (const std::string& attack : attacks)
            EXPECT_EQ(statusOfTlsRequest("127.0.0.1", nginx->tlsPort(), attack), 400)
                << attack.substr(0, attack.find("\r\n\r\n"));

        // The new n makes this a new question for the cache but leaves the answer as it was, so
        // both rounds are compared with the direct one.
        const std::string victim = targets[3] + n;
        for (const char* cache : {"MISS", "HIT"}) {
            const auto answer = throughNginx(victim);
            ASSERT_TRUE(answer) << victim;
            EXPECT_EQ(answer->status, 200) << victim;
            EXPECT_TRUE(answer->body == right->body) << victim << ": " << answer->body.size()
                                                     << " bytes instead of " << right->body.size();
            EXPECT_EQ(answer->get_header_value("X-Cache-Status"), cache) << victim;
        }
    }
    server->stop();
    std::ifstream in(folder / "server.log");
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // This test asks for targets[0] only inside the hidden text, so a log entry for it could have
    // no other source.
    EXPECT_EQ(log.find(" GET " + targets[0] + " "), std::string::npos)
        << "the hidden request never reached the server:\n"
        << log;
}

TEST_F(NginxInFront, TheServerLogsTheClientNginxNames) {
    EXPECT_EQ(statusOfTlsGet("127.0.0.3", nginx->tlsPort(), targets[1]), 200);
    server->stop();
    std::ifstream in(folder / "server.log");
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.find(" 127.0.0.3 GET " + targets[1] + " 200 "), std::string::npos) << log;
}

} // namespace
} // namespace sv::server
