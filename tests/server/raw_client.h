#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace sv::server::testing {

// A bare TCP connection to 127.0.0.1 that sends exactly what a test tells it, as a hostile
// or broken client would, and reads whatever comes back.
class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    // Sends all the bytes; false when the server closed or reset the connection.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads until the server closes the connection or `wait` passes; sets closed() then.
    std::string receive(std::chrono::milliseconds wait) {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + wait;
        char buffer[65536];
        while (!closed_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd entry{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) break;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    // Reads one response with a Content-Length body, waiting at most `wait`.
    std::string receiveResponse(std::chrono::milliseconds wait) {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!closed_ && !whole(text) && std::chrono::steady_clock::now() < end)
            text += receive(std::chrono::milliseconds(50));
        return text;
    }

    bool closed() const { return closed_; }

  private:
    static bool whole(const std::string& response) {
        const auto head = response.find("\r\n\r\n");
        if (head == std::string::npos) return false;
        const auto field = response.find("Content-Length: ");
        if (field == std::string::npos || field > head) return true;
        return response.size() >= head + 4 + std::stoul(response.substr(field + 16));
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

} // namespace sv::server::testing
