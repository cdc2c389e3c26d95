/*
 * Gives the Winsock version of the same socket functions, keeping no state of its own. Winsock
 * refuses these calls until the process has called WSAStartup, so that must come first. Handles
 * are cast back to SOCKET at each call, and buffer lengths pass through chunk because Winsock
 * takes them as int. Readiness comes from WSAPoll, which sendWithoutWaiting also relies on through
 * socketReady.
 */
#include "sockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace sv::platform {

namespace {

SocketAddress addressOf(const sockaddr_storage& address) {
    SocketAddress result;
    // What a caller sees for an address that is neither IPv4 nor IPv6: "-" and port 0.
    char host[INET6_ADDRSTRLEN] = "-";
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        // The port is stored in network byte order: 8080 is the bytes 1F 90, which a little-endian
        // machine would read as 36895 without ntohs.
        result.port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
        result.port = ntohs(in6.sin6_port);
    }
    result.host = host;
    return result;
}

template <typename Call> SocketAddress askAddress(SocketHandle socket, Call call) {
    sockaddr_storage address{};
    // Winsock's lookups take the length as a pointer to int, where POSIX has socklen_t.
    int length = sizeof address;
    if (call(static_cast<SOCKET>(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return addressOf(address);
}

// Caps a length at 1 GiB so that it fits an int: 3 GiB cast directly would turn negative, while
// here it becomes 1073741824. A shorter transfer is within the contract, as the caller goes on
// from the returned count.
int chunk(std::size_t size) {
    return size > 0x40000000u ? 0x40000000 : static_cast<int>(size);
}

} // namespace

bool socketReady(SocketHandle socket, SocketEvent event, int milliseconds) {
    WSAPOLLFD entry{static_cast<SOCKET>(socket),
                    static_cast<SHORT>(event == SocketEvent::Readable ? POLLRDNORM : POLLWRNORM),
                    0};
    // A failed poll gives SOCKET_ERROR, which is negative, so it counts as not ready; a negative
    // time is raised to 0 because WSAPoll would take it as no limit.
    return WSAPoll(&entry, 1, milliseconds < 0 ? 0 : milliseconds) > 0;
}

std::optional<std::vector<bool>> socketsReadable(const std::vector<SocketHandle>& sockets) {
    std::vector<WSAPOLLFD> entries;
    for (const SocketHandle socket : sockets)
        entries.push_back({static_cast<SOCKET>(socket), POLLRDNORM, 0});
    if (WSAPoll(entries.data(), static_cast<ULONG>(entries.size()), 0) == SOCKET_ERROR)
        return std::nullopt;
    // Any returned flag counts, hang-ups and errors included, so that the caller's next receive
    // finds out about the closed connection.
    std::vector<bool> readable;
    for (const WSAPOLLFD& entry : entries)
        readable.push_back(entry.revents != 0);
    return readable;
}

long receiveSome(SocketHandle socket, char* buffer, std::size_t size) {
    // SOCKET_ERROR is -1, so the result already has the form the callers expect.
    return ::recv(static_cast<SOCKET>(socket), buffer, chunk(size), 0);
}

// Windows raises no signal on a closed connection.
long sendSome(SocketHandle socket, const char* data, std::size_t size) {
    const int n = ::send(static_cast<SOCKET>(socket), data, chunk(size), 0);
    // Only a full send buffer on a non-blocking socket becomes 0; other errors stay -1.
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    return n;
}

// Winsock has no per-call "do not wait": send only what a socket ready for writing takes.
void sendWithoutWaiting(SocketHandle socket, const char* data, std::size_t size) {
    if (socketReady(socket, SocketEvent::Writable, 0))
        ::send(static_cast<SOCKET>(socket), data, chunk(size), 0);
}

void closeSocket(SocketHandle socket) {
    ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
    ::closesocket(static_cast<SOCKET>(socket));
}

void setNoDelay(SocketHandle socket) {
    const BOOL yes = TRUE;
    ::setsockopt(static_cast<SOCKET>(socket), IPPROTO_TCP, TCP_NODELAY,
                 reinterpret_cast<const char*>(&yes), sizeof yes);
}

// On Windows SO_REUSEADDR would let a second server take a port in use; the exclusive
// option is the safe equivalent of the POSIX meaning.
void setReuseAddress(SocketHandle socket) {
    const BOOL yes = TRUE;
    ::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                 reinterpret_cast<const char*>(&yes), sizeof yes);
}

void listenWithLongestBacklog(SocketHandle socket) {
    ::listen(static_cast<SOCKET>(socket), SOMAXCONN);
}

SocketAddress peerAddress(SocketHandle socket) {
    return askAddress(socket, ::getpeername);
}
SocketAddress localAddress(SocketHandle socket) {
    return askAddress(socket, ::getsockname);
}

} // namespace sv::platform
