#pragma once

#include "request_head_check.h"
#include "serve_limits.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace sv::server {

// One client connection as cpp-httplib reads and writes it, with this server's limits: a
// request head must come whole within its deadline and size (the library itself waits
// per byte and keeps any number of header lines), and sending gives up on a client that
// stops taking bytes. A head that could be read in two ways (RequestHeadCheck) is refused.
// A request cut short is marked with the status that tells why, and the stream then refuses
// every further read and write.
class DeadlineStream final : public httplib::Stream {
  public:
    using Clock = std::chrono::steady_clock;

    // `pressed` tells whether other connections wait for a worker: the shorter waits apply.
    DeadlineStream(socket_t socket, const ServeLimits& limits, std::function<bool()> pressed);

    enum class Wait { Request, Silent, Closed };
    // Waits for the first byte of the connection's next request: its first, counted from
    // when it was accepted (`since`), or a kept-alive connection's next, counted from now.
    // `running` is asked now and then, so that a stopping server does not wait in vain.
    Wait awaitRequest(std::optional<Clock::time_point> since, const std::function<bool()>& running);

    // Starts the byte counts of a new request and its clock at `since`: when its
    // connection was accepted for a first request, which may have waited for a worker.
    void startRequest(Clock::time_point since);

    // The HTTP status of the fault that cut the request short (400, 408, 413, 431), or 0, and
    // what it was.
    int fault() const { return fault_; }
    const std::string& faultReason() const { return faultReason_; }

    // The client's address as text, e.g. "127.0.0.1".
    const std::string& client() const { return client_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    bool fill();
    std::size_t handOutHead(char* ptr, std::size_t size);
    std::size_t handOutBody(char* ptr, std::size_t size);
    bool cut(int status, std::string reason);

    socket_t socket_;
    const ServeLimits& limits_;
    std::function<bool()> pressed_;
    std::string client_;
    int clientPort_ = 0;
    std::string local_;
    int localPort_ = 0;

    char buffer_[4096];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;

    Clock::time_point requestStart_;
    bool inHead_ = true;
    std::size_t headBytes_ = 0;
    std::size_t headLines_ = 0;
    std::string line_; // the head line coming in
    RequestHeadCheck headCheck_;
    std::size_t bodyBytes_ = 0;
    bool answerStarted_ = false;
    Clock::time_point answerEnd_;
    int fault_ = 0;
    std::string faultReason_;
};

// Returns the numeric address of the socket's peer, e.g. "127.0.0.1", or "-".
std::string clientAddress(socket_t socket);

} // namespace sv::server
