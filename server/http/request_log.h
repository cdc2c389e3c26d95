#pragma once

#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

namespace sv::server {

// One line per request, written whole from any worker thread:
// "2026-03-02T17:04:11Z 127.0.0.1 GET /getPrices.php?s=3310 200 529 0.41ms".
class RequestLog {
  public:
    explicit RequestLog(std::ostream& out) : out_(out) {}

    // Marks the start of the current thread's request, for the time the line shows.
    static void startTiming();

    void request(std::string_view client, std::string_view method, std::string_view target,
                 int status, std::size_t bytes);
    // A connection refused before a whole request came, with the status it was sent and why:
    // "2026-03-02T17:04:11Z 10.1.2.3 rejected 408 request head not whole within 3000 ms".
    void rejected(std::string_view client, int status, std::string_view reason);
    void note(std::string_view text);

  private:
    void writeLine(const std::string& line);

    std::ostream& out_;
    std::mutex mutex_;
};

// The client a request's line names: the connection's peer, or, when `trustProxy` is set and
// the peer is a proxy on this machine (a loopback address), the address the proxy put last
// in X-Forwarded-For: the client it took the request from. Addresses before it came from
// that client and prove nothing.
std::string loggedClient(std::string_view peer, std::string_view forwardedFor, bool trustProxy);

} // namespace sv::server
