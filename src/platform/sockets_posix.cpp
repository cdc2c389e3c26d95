/*
 * Wraps the BSD socket calls for POSIX systems and keeps no state: each function works on the
 * handle it is given, and closing a handle is left to whoever holds it. The waits and looks go
 * through poll, and the transfers return what the system moved, so a short count is normal and the
 * caller goes on from there. The two address lookups share one path, from the system's call
 * through askAddress to addressOf.
 */
#include "sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace sv::platform {

namespace {

SocketAddress addressOf(const sockaddr_storage& address) {
    SocketAddress result;
    // Stays "-" with port 0 for a family other than IPv4 and IPv6; the IPv6 length holds either
    // text form.
    char host[INET6_ADDRSTRLEN] = "-";
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        result.port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
        result.port = ntohs(in6.sin6_port);
    }
    result.host = host;
    return result;
}

// Getpeername and getsockname have the same shape, so one is passed in as `call`; when it fails,
// for instance on an unconnected socket, the result is the default address.
template <typename Call> SocketAddress askAddress(SocketHandle socket, Call call) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (call(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return addressOf(address);
}

} // namespace

bool socketReady(SocketHandle socket, SocketEvent event, int milliseconds) {
    pollfd entry{socket, static_cast<short>(event == SocketEvent::Readable ? POLLIN : POLLOUT), 0};
    for (;;) {
        // A negative time would make poll wait for ever, so it counts as 0.
        const int result = ::poll(&entry, 1, milliseconds < 0 ? 0 : milliseconds);
        if (result < 0 && errno == EINTR) continue;
        // Poll reports hang-ups and errors without being asked, so a dead connection also gives a
        // positive result here.
        return result > 0;
    }
}

std::optional<std::vector<bool>> socketsReadable(const std::vector<SocketHandle>& sockets) {
    std::vector<pollfd> entries;
    for (const SocketHandle socket : sockets)
        entries.push_back({socket, POLLIN, 0});
    if (::poll(entries.data(), entries.size(), 0) < 0) return std::nullopt;
    // One answer for each socket in the order given, so the caller can match them by index.
    std::vector<bool> readable;
    for (const pollfd& entry : entries)
        readable.push_back(entry.revents != 0);
    return readable;
}

long receiveSome(SocketHandle socket, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::recv(socket, buffer, size, 0);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

long sendSome(SocketHandle socket, const char* data, std::size_t size) {
    const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
    // An interrupted send has moved no bytes, so it is reported like a full send buffer: 0, and
    // the caller tries again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return static_cast<long>(n);
}

void sendWithoutWaiting(SocketHandle socket, const char* data, std::size_t size) {
    ::send(socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void closeSocket(SocketHandle socket) {
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void setNoDelay(SocketHandle socket) {
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void setReuseAddress(SocketHandle socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void listenWithLongestBacklog(SocketHandle socket) {
    ::listen(socket, SOMAXCONN);
}

SocketAddress peerAddress(SocketHandle socket) {
    return askAddress(socket, ::getpeername);
}
SocketAddress localAddress(SocketHandle socket) {
    return askAddress(socket, ::getsockname);
}

} // namespace sv::platform
