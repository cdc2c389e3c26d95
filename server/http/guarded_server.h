#pragma once

#include "connection_pool.h"
#include "deadline_stream.h"
#include "request_log.h"
#include "serve_limits.h"

#include <httplib.h>

#include <string>

namespace sv::server {

// cpp-httplib's server with this server's own connection handling: a bounded queue of
// connections for a pool of workers (ConnectionPool), each connection read and written
// through a DeadlineStream, keep-alive that gives way to waiting clients, no range requests
// (an answer is sent whole: a list of ranges would multiply it), and one log line for every
// connection refused before a whole request came.
class GuardedServer final : public httplib::Server {
  public:
    GuardedServer(const ServeLimits& limits, RequestLog& log);

    // Lets the kernel hold many more connections for accept() than the library asks for,
    // so that a burst does not make clients wait for a repeated SYN. Call after binding.
    void widenBacklog();

    // The stream of the request that this thread is serving, or nullptr.
    static const DeadlineStream* currentStream();

  private:
    bool process_and_close_socket(socket_t socket) override;
    void serve(socket_t socket, ConnectionPool::Clock::time_point accepted);
    void serveRequests(DeadlineStream& stream, ConnectionPool::Clock::time_point accepted);
    void refuse(socket_t socket, int status, const std::string& reason);
    bool pressed() const;
    bool listening() const;

    const ServeLimits limits_;
    RequestLog& log_;
    ConnectionPool* pool_ = nullptr; // owned by the library while it listens
};

} // namespace sv::server
