/*
 * Drives a real server process over sockets and checks that clients which stall, flood or send
 * ambiguous requests are cut off while ordinary ones still get answers. The fixture writes a demo
 * market, starts the server on it and derives the request paths from the market's last days. Tests
 * talk to it through raw connections, where each byte and its timing matter, or through an
 * ordinary HTTP client when an answer is to be timed. What the server did is then judged from
 * three sides: the bytes received, the log file it writes into the test's folder, and its entries
 * under /proc.
 */
#include "market_fixture.h"
#include "raw_client.h"
#include "support/server_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace sv::server {
namespace {

using namespace std::chrono_literals;
using testing::RawClient;
using testing::ServerProcess;

// A demo market served by a real stockvane-priceserver on 127.0.0.1, and clients that try to
// tie it up.
class HostileClients : public ::testing::Test {
  protected:
    // Declared before the server, so it is destroyed after it: the folder with the database and
    // log outlives the process object that uses them.
    sv::testing::TempFolder folder;
    // Optional because the process can start only once SetUp has written the database.
    std::optional<ServerProcess> server;
    // Path asking for prices since the sixth-last market day, so five newer days exist and the
    // answer has a body.
    std::string target;
    std::string latest; // the question whose answer is "no newer day"

    void SetUp() override {
        testing::writeDemoMarket(folder / "market.db");
        server.emplace(folder / "market.db", folder / "server.log");
        // A fatal failure in SetUp keeps the test body from running against a port that was never
        // opened.
        ASSERT_GT(server->port(), 0) << "the server did not announce its port";
        MarketDb market = MarketDb::open(folder / "market.db", false).value();
        const std::vector<MarketDay> days = market.days();
        // Needs a market of at least six days: the subtraction is unsigned and would wrap on a
        // shorter one.
        target = "/getPrices.php?s=" + std::to_string(days[days.size() - 6].date);
        latest = "/getPrices.php?s=" + std::to_string(days.back().date);
    }

    // The last CR LF is the blank line that ends the head, so each header passed in must bring its
    // own line end, as in "Range: bytes=0-9\r\n".
    std::string request(const std::string& extraHeaders = "") const {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
    }

    // Reads the file afresh on every call, so a later call also sees the lines written in between.
    std::string log() const {
        std::ifstream in(folder / "server.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Resident memory of the server in kB, from /proc.
    long serverMemoryKb() const {
        std::ifstream status("/proc/" + std::to_string(server->pid()) + "/status");
        // The text after the six characters of "VmRSS:" is padding, a number and " kB"; stol skips
        // the padding and stops at the unit. The result is -1 when no such line is found.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

    // Files the server holds open: its connections, database and log.
    long serverOpenFiles() const {
        const auto folder = std::filesystem::path("/proc") / std::to_string(server->pid()) / "fd";
        // Every entry of the fd folder is one open descriptor; the empty braces become the
        // default-constructed iterator, which marks the end.
        return std::distance(std::filesystem::directory_iterator(folder), {});
    }

    // Asks as an ordinary client would and returns how long the answer took; fails the test
    // when no whole answer came.
    std::chrono::milliseconds timedAnswer() const {
        // A new client for each call, so the measured time includes getting a connection while the
        // others hold theirs.
        httplib::Client client("127.0.0.1", server->port());
        client.set_connection_timeout(2s);
        client.set_read_timeout(2s);
        const auto start = std::chrono::steady_clock::now();
        const auto response = client.Get(target.c_str());
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        // The response is empty when the connection failed or timed out, so the status is read
        // only after that check, and the message falls back to the client's error. This is an
        // EXPECT, so the time is returned either way.
        EXPECT_TRUE(response && response->status == 200 && response->body.size() > 1)
            << "no answer after " << took.count() << " ms: "
            << (response ? std::to_string(response->status) : httplib::to_string(response.error()));
        return took;
    }
};

// Lifts the soft limit of open files towards the hard one: the test holds over a thousand.
void allowOpenFiles(rlim_t wanted) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The inner min respects the hard limit, the outer max never lowers what is already allowed.
    // With a soft limit of 1024 and 4096 wanted, a hard limit of 2048 gives 2048 and a larger one
    // gives 4096.
    limit.rlim_cur = std::max(limit.rlim_cur, std::min(wanted, limit.rlim_max));
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST_F(HostileClients, SlowSilentAndIdleConnectionsDoNotStarveOtherClients) {
    // Must come before the connections: 8 + 80 + 1100 sockets are more than a common soft limit of
    // 1024. The server was started in SetUp and keeps its own limit.
    allowOpenFiles(4096);
    // Kept-alive connections that asked once and then say nothing.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int k = 0; k < 8; ++k) {
        idle.push_back(std::make_unique<RawClient>(server->port()));
        // The answer is left unread here and collected only at the end of the test.
        idle.back()->send(request());
    }
    // Connections that send their request head one byte at a time, more of them than the
    // first release had workers.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int k = 0; k < 80; ++k) {
        slow.push_back(std::make_unique<RawClient>(server->port()));
        // No blank line follows, so the head stays unfinished; the bytes trickled in later only
        // lengthen a header line that never ends.
        slow.back()->send("GET " + target + " HTTP/1.1\r\n");
    }
    // Connections that never send a byte, more than the server holds at once.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int k = 0; k < 1100; ++k)
        silent.push_back(std::make_unique<RawClient>(server->port()));
    // The margin above 512 leaves room for the database, the log and whatever else the process has
    // open.
    EXPECT_LT(serverOpenFiles(), 600) << "the server holds at most 512 connections";
    std::atomic<bool> trickling = true;
    // Shares the slow clients with the main thread, which must not touch them until the thread is
    // joined. The checks in between are EXPECTs: an early return would destroy a joinable thread
    // and end the whole program.
    std::thread trickle([&] {
        while (trickling) {
            for (auto& client : slow)
                client->send("X");
            std::this_thread::sleep_for(400ms);
        }
    });

    std::chrono::milliseconds longest{0};
    // Twenty rounds with a pause of 150 ms spread the requests over at least three seconds of
    // trickling.
    for (int k = 0; k < 20; ++k) {
        const std::chrono::milliseconds took = timedAnswer();
        // Stricter than the client's own timeouts of 2 s, so an answer that is late but whole is
        // reported with its time.
        EXPECT_LT(took, 1s) << "request " << k + 1;
        longest = std::max(longest, took);
        std::this_thread::sleep_for(150ms);
    }
    std::cout << "[          ] the longest of 20 answers took " << longest.count() << " ms\n";
    trickling = false;
    trickle.join();

    for (auto& client : slow) {
        const std::string answer = client->receive(4s);
        EXPECT_TRUE(client->closed()) << "a request head trickling in is cut off";
        // An empty answer is accepted: bytes still being sent to a closed connection can cause a
        // reset, which may discard the 408 before it is read.
        if (!answer.empty()) {
            EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
        }
    }
    // Reads the answer to the one request sent at the start, which the later crowd must not have
    // cost these clients.
    for (auto& client : idle)
        EXPECT_NE(client->receiveResponse(2s).find("200 OK"), std::string::npos);
    const std::string text = log();
    EXPECT_NE(text.find(" 127.0.0.1 rejected 408 no request in time"), std::string::npos);
    EXPECT_NE(text.find(" 127.0.0.1 rejected 408 request not whole within"), std::string::npos);
}

TEST_F(HostileClients, RangeRequestsGetTheWholeAnswer) {
    RawClient plain(server->port());
    plain.send(request());
    const std::string whole = plain.receiveResponse(2s);
    // Fatal, because the body cut out below is the reference for both range requests.
    ASSERT_NE(whole.find("200 OK"), std::string::npos) << whole;
    const std::string body = whole.substr(whole.find("\r\n\r\n") + 4);

    // Gives 800 ranges, each asking for the whole body. At 8 + 799 * 3 = 2405 bytes the value
    // stays below the 8192 bytes allowed for a head, so it is the ranges that are tested and not
    // the size limit.
    std::string manyRanges = "bytes=0-";
    for (int k = 1; k < 800; ++k)
        manyRanges += ",0-";
    for (const std::string& range : {std::string("bytes=0-9"), manyRanges}) {
        RawClient client(server->port());
        client.send(request("Range: " + range + "\r\n"));
        const std::string response = client.receiveResponse(2s);
        EXPECT_EQ(response.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << range.substr(0, 20);
        EXPECT_EQ(response.find("Content-Range"), std::string::npos);
        const std::string received = response.substr(response.find("\r\n\r\n") + 4);
        // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes instead of two whole
        // bodies.
        EXPECT_TRUE(received == body) << range.substr(0, 20) << ": " << received.size()
                                      << " bytes instead of " << body.size();
    }
}

TEST_F(HostileClients, OversizedRequestHeadsAreCutEarly) {
    const long memoryBefore = serverMemoryKb();
    // The start is sent once, then the repeated text until the server stops taking it; none of the
    // cases ever completes a head.
    const struct {
        const char* what;
        std::string start;
        std::string repeated;
    } cases[] = {
        {"endless header lines", "GET " + target + " HTTP/1.1\r\n", "X-Filler: 0123456789\r\n"},
        {"one endless header line", "GET " + target + " HTTP/1.1\r\nX-Filler: ", "0123456789"},
        {"endless bare line ends", "GET " + target + " HTTP/1.1\r\n", "X\n"},
        {"endless request line", "GET /getPrices.php?s=", "1111111111"},
    };
    for (const auto& c : cases) {
        RawClient client(server->port());
        std::string chunk;
        // Whole repetitions only, so a chunk may run slightly over: 2979 lines of 22 bytes make
        // 65538.
        while (chunk.size() < 65536)
            chunk += c.repeated;
        std::size_t sent = c.start.size();
        bool open = client.send(c.start);
        // Up to 128 MB, as a hostile client sent; the server must stop it long before.
        while (open && sent < (std::size_t{128} << 20)) {
            open = client.send(chunk);
            // Counts the chunk whose send failed too, so the total is an upper bound on what was
            // taken.
            sent += chunk.size();
        }
        EXPECT_FALSE(open) << c.what << ": the server took " << sent << " bytes";
        // Far above the 8192 bytes allowed for a head, since data waiting in socket buffers counts
        // as sent before the close is noticed.
        EXPECT_LT(sent, std::size_t{8} << 20) << c.what;
    }
    EXPECT_LT(serverMemoryKb() - memoryBefore, 32 * 1024) << "kB more held by the server";
    const std::string text = log();
    // The two cases without a line end can only reach the byte limit. With lines of 22 bytes, 64
    // lines take 1408 bytes, so there the line limit comes first.
    EXPECT_NE(text.find(" 127.0.0.1 rejected 431 request head over 8192 bytes"), std::string::npos)
        << text;
    EXPECT_NE(text.find(" 127.0.0.1 rejected 431 request head over 64 lines"), std::string::npos)
        << text;
}

TEST_F(HostileClients, MalformedRequestIsLoggedWithTheClientsAddress) {
    RawClient client(server->port());
    // The blank line makes the head complete, so it is refused for its content and not for being
    // late.
    client.send("NONSENSE\r\n\r\n");
    EXPECT_NE(client.receiveResponse(2s).find("400"), std::string::npos);
    // Stopped first, so the log no longer grows while it is read.
    server->stop();
    EXPECT_NE(log().find(" 127.0.0.1 - - 400 "), std::string::npos) << log();
}

// Heads that a proxy in front could read otherwise than the server, each followed by a
// second request: read as the server read them, the second request would be answered to
// the proxy's next client. The first is refused with 400, the connection closed, and the
// second never answered.
TEST_F(HostileClients, HeadsThatCouldHideARequestAreRefusedAndTheConnectionClosed) {
    // Asks for the latest day while the outer requests ask for an older one, which lets the log
    // tell the two apart.
    const std::string hidden = "GET " + latest + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // As a Content-Length this covers the hidden request exactly: a reader that honours it sees a
    // body, one that ignores it sees a second request.
    const std::string length = std::to_string(hidden.size());
    const std::string line = "GET " + target + " HTTP/1.1\r\n";
    {
        RawClient pipelined(server->port());
        pipelined.send(request("Content-Length: 0\r\n") + hidden);
        const std::string received = pipelined.receive(1s);
        // Searches for a second status line behind the first. If there is no first, npos + 1 wraps
        // to 0 and the search fails again, so the check still holds.
        EXPECT_NE(received.find("HTTP/1.1 200 OK", received.find("HTTP/1.1 200 OK") + 1),
                  std::string::npos)
            << "a bodiless request and the one after it are both answered: " << received;
    }
    // Each head has one flaw that two readers may settle differently. With two lengths, taking the
    // first (0) leaves the hidden request standing as a request, taking the second swallows it as
    // a body. The length over 64 bits is 2 to the power of 64, one more than the largest value.
    const struct {
        const char* what;
        std::string head;
        std::string logged;
    } cases[] = {
        {"a body", request("Content-Length: " + length + "\r\n"),
         "rejected 400 request with a body"},
        {"a chunked body", request("Transfer-Encoding: chunked\r\n") + "0\r\n\r\n",
         "rejected 400 request with a body"},
        {"two lengths", request("Content-Length: 0\r\nContent-Length: " + length + "\r\n"),
         "rejected 400 duplicate Content-Length"},
        {"a length of -1", request("Content-Length: -1\r\n"),
         "rejected 400 malformed Content-Length"},
        {"a length over 64 bits", request("Content-Length: 18446744073709551616\r\n"),
         "rejected 400 malformed Content-Length"},
        {"a space before the colon", request("Content-Length : " + length + "\r\n"),
         "rejected 400 malformed header name"},
        {"a line without a colon", request("X-Note\r\n"),
         "rejected 400 header line without a colon"},
        {"a folded line", request("X-Note: a\r\n Content-Length: " + length + "\r\n"),
         "rejected 400 folded header line"},
        {"a bare LF", line + "Host: 127.0.0.1\nContent-Length: " + length + "\r\n\r\n",
         "rejected 400 bare LF in the request head"},
        {"bare LFs only", "GET " + target + " HTTP/1.1\nHost: 127.0.0.1\n\n",
         "rejected 400 bare LF in the request head"},
        {"a malformed request line", "GET " + target + " HTTP/1.1 x\r\nHost: 127.0.0.1\r\n\r\n",
         " 127.0.0.1 - - 400 "},
        {"an unknown method", "BREW " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
         " 127.0.0.1 - - 400 "},
    };
    for (const auto& c : cases) {
        RawClient client(server->port());
        // Head and hidden request go out in one send, so the second is normally already there when
        // the first is refused.
        client.send(c.head + hidden);
        const std::string received = client.receive(2s);
        EXPECT_TRUE(client.closed()) << c.what;
        EXPECT_EQ(received.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u)
            << c.what << ": " << received;
        EXPECT_NE(received.find("Connection: close\r\n"), std::string::npos) << c.what;
        // The search starts at 1 to pass over the status line at position 0; any further one would
        // be a second answer.
        EXPECT_EQ(received.find("HTTP/1.1", 1), std::string::npos)
            << c.what << ": the hidden request was answered: " << received;
    }
    server->stop();
    const std::string text = log();
    for (const auto& c : cases)
        EXPECT_NE(text.find(c.logged), std::string::npos) << c.what;
    // One such line is expected from the pipelined pair above, so only a second one fails.
    EXPECT_EQ(text.find(" GET " + latest + " 200 ", text.find(" GET " + latest + " 200 ") + 1),
              std::string::npos)
        << "only the pipelined request for the latest day was answered:\n"
        << text;
}

} // namespace
} // namespace sv::server
