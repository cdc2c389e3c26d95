#include "guarded_server.h"

#include "platform/sockets.h"

#include <chrono>

namespace sv::server {

namespace {

thread_local const DeadlineStream* servedStream = nullptr;

// What this thread's connection does after the answer being written.
struct ConnectionFate {
    bool headAccepted = false; // the library parsed the request line and head
    std::size_t requestsLeft = 0;
};
thread_local ConnectionFate fate;

const char* reasonPhrase(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Service Unavailable";
    }
}

// Sends a bodiless refusal without waiting: a client that does not read gets nothing.
void sendRefusal(socket_t socket, int status) {
    const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
                             "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    platform::sendWithoutWaiting(socket, text.data(), text.size());
}

// An answer is sent whole: the library would otherwise answer a list of ranges with as
// many copies of the parts.
void withoutRanges(httplib::Request& request) {
    request.ranges.clear();
}

// The library's own Keep-Alive header names its defaults, not this server's: it is replaced
// by the idle wait and the requests the connection has left, or by "Connection: close" when
// the connection ends after this answer (which the library says itself only when the server
// or the request's "Connection: close" ends it).
void tellConnectionFate(const httplib::Request& request, httplib::Response& response,
                        std::chrono::seconds idleWait) {
    response.headers.erase("Keep-Alive");
    if (response.get_header_value("Connection") == "close") return;
    const bool oneOnly =
        request.version == "HTTP/1.0" && request.get_header_value("Connection") != "Keep-Alive";
    if (!fate.headAccepted || oneOnly) {
        response.set_header("Connection", "close");
        return;
    }
    response.set_header("Keep-Alive", "timeout=" + std::to_string(idleWait.count()) +
                                          ", max=" + std::to_string(fate.requestsLeft));
}

} // namespace

GuardedServer::GuardedServer(const ServeLimits& limits, RequestLog& log)
    : limits_(limits), log_(log) {
    new_task_queue = [this] {
        pool_ = new ConnectionPool(
            limits_.workers, limits_.maxConnections, limits_.pressedFirstByteWait,
            [this](socket_t socket, ConnectionPool::Clock::time_point accepted) {
                serve(socket, accepted);
            },
            [this](socket_t socket, int status, const std::string& reason) {
                refuse(socket, status, reason);
            });
        return pool_;
    };
    set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        tellConnectionFate(request, response,
                           std::chrono::duration_cast<std::chrono::seconds>(limits_.idleWait));
    });
}

void GuardedServer::widenBacklog() {
    platform::listenWithLongestBacklog(svr_sock_);
}

const DeadlineStream* GuardedServer::currentStream() {
    return servedStream;
}

bool GuardedServer::pressed() const {
    return pool_ != nullptr && pool_->waitedLongerThan(limits_.pressureDelay);
}

// The library counts itself running until its workers are joined: the closed listening
// socket is what tells a waiting worker that the server stops.
bool GuardedServer::listening() const {
    return svr_sock_ != INVALID_SOCKET;
}

// Runs on the accepting thread: the connection joins the pool's queue or is refused.
bool GuardedServer::process_and_close_socket(socket_t socket) {
    // Headers and body go out in separate writes; Nagle would hold the body for the ACK.
    platform::setNoDelay(socket);
    pool_->admit(socket);
    return true;
}

void GuardedServer::serve(socket_t socket, ConnectionPool::Clock::time_point accepted) {
    {
        DeadlineStream stream(socket, limits_, [this] { return pressed(); });
        serveRequests(stream, accepted);
    }
    platform::closeSocket(socket);
}

void GuardedServer::serveRequests(DeadlineStream& stream,
                                  ConnectionPool::Clock::time_point accepted) {
    const auto running = [this] { return listening(); };
    for (std::size_t served = 0; served < limits_.keepAliveRequests; ++served) {
        const auto since = served == 0 ? std::optional(accepted) : std::nullopt;
        const DeadlineStream::Wait wait = stream.awaitRequest(since, running);
        if (wait == DeadlineStream::Wait::Silent && served == 0) {
            sendRefusal(stream.socket(), 408);
            log_.rejected(stream.client(), 408, "no request in time");
        }
        if (wait != DeadlineStream::Wait::Request) return;

        // While others wait for a worker, a connection is not kept for its next request.
        const bool last = served + 1 == limits_.keepAliveRequests || pressed() || !listening();
        bool closedByClient = false;
        stream.startRequest(since.value_or(DeadlineStream::Clock::now()));
        servedStream = &stream;
        fate = {false, limits_.keepAliveRequests - served - 1};
        const bool answered =
            process_request(stream, last, closedByClient, [](httplib::Request& request) {
                fate.headAccepted = true;
                withoutRanges(request);
            });
        servedStream = nullptr;
        if (stream.fault() != 0) {
            sendRefusal(stream.socket(), stream.fault());
            log_.rejected(stream.client(), stream.fault(), stream.faultReason());
            return;
        }
        // After a request line the library refused, the rest of that head is still to come:
        // read on, it would be taken for further requests.
        if (!answered || last || closedByClient || !fate.headAccepted) return;
    }
}

void GuardedServer::refuse(socket_t socket, int status, const std::string& reason) {
    sendRefusal(socket, status);
    log_.rejected(clientAddress(socket), status, reason);
    platform::closeSocket(socket);
}

} // namespace sv::server
