#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sv::platform {

// A connected or listening socket as the system names it (the same type as the HTTP
// library's socket_t).
#ifdef _WIN32
using SocketHandle = unsigned long long; // SOCKET
#else
using SocketHandle = int;
#endif

enum class SocketEvent { Readable, Writable };

// Waits at most `milliseconds` (0: only looks) for the socket to be ready; an interrupted wait
// resumes. A closed or failed connection counts as ready, so that the next call reports it.
bool socketReady(SocketHandle socket, SocketEvent event, int milliseconds);

// For each socket, whether it has a byte to read or has been closed, looked at without
// waiting; nothing when the look fails.
std::optional<std::vector<bool>> socketsReadable(const std::vector<SocketHandle>& sockets);

// Receives at most `size` bytes: the count, 0 when the client has closed, -1 on an error.
long receiveSome(SocketHandle socket, char* buffer, std::size_t size);

// Sends at most `size` (> 0) bytes without a signal on a closed connection: the count, 0 when
// nothing could go yet (try again after a wait), -1 on an error.
long sendSome(SocketHandle socket, const char* data, std::size_t size);

// Sends what the socket takes at once and drops the rest: for refusals to clients that may
// not read.
void sendWithoutWaiting(SocketHandle socket, const char* data, std::size_t size);

// Shuts the connection both ways and closes the socket.
void closeSocket(SocketHandle socket);

// Sends small writes at once instead of holding them for the last one's acknowledgement.
void setNoDelay(SocketHandle socket);
// Lets a restarted server bind its port while old connections linger.
void setReuseAddress(SocketHandle socket);
// Asks for the longest queue of connections the system allows.
void listenWithLongestBacklog(SocketHandle socket);

struct SocketAddress {
    std::string host = "-"; // numeric, IPv4 or IPv6
    int port = 0;
};
SocketAddress peerAddress(SocketHandle socket);
SocketAddress localAddress(SocketHandle socket);

} // namespace sv::platform
