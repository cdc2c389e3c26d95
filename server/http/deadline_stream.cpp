#include "deadline_stream.h"

#include "platform/sockets.h"

#include <algorithm>

namespace sv::server {

namespace {

using Clock = DeadlineStream::Clock;
using std::chrono::milliseconds;

// Waits are cut into slices this long, so that a change of pressure or a stopping server
// is noticed soon.
constexpr milliseconds Slice{50};

// Waits for the socket at most `wait`; true when it is ready.
bool ready(socket_t socket, platform::SocketEvent event, milliseconds wait) {
    return platform::socketReady(socket, event,
                                 static_cast<int>(std::max<milliseconds::rep>(wait.count(), 0)));
}

milliseconds until(Clock::time_point deadline) {
    return std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
}

} // namespace

DeadlineStream::DeadlineStream(socket_t socket, const ServeLimits& limits,
                               std::function<bool()> pressed)
    : socket_(socket), limits_(limits), pressed_(std::move(pressed)) {
    const platform::SocketAddress peer = platform::peerAddress(socket);
    client_ = peer.host;
    clientPort_ = peer.port;
    const platform::SocketAddress local = platform::localAddress(socket);
    local_ = local.host;
    localPort_ = local.port;
    if (client_.empty()) client_ = "-";
}

DeadlineStream::Wait DeadlineStream::awaitRequest(std::optional<Clock::time_point> since,
                                                  const std::function<bool()>& running) {
    const bool first = since.has_value();
    const Clock::time_point start = since.value_or(Clock::now());
    while (begin_ == end_) {
        if (!running()) return Wait::Silent;
        const bool pressed = pressed_();
        const milliseconds limit =
            first ? (pressed ? limits_.pressedFirstByteWait : limits_.firstByteWait)
                  : (pressed ? limits_.pressedIdleWait : limits_.idleWait);
        // A request already there is taken even when the wait is over.
        const milliseconds left = until(start + limit);
        if (!ready(socket_, platform::SocketEvent::Readable, std::min(left, Slice))) {
            if (left.count() <= 0) return Wait::Silent;
            continue;
        }
        const long n = platform::receiveSome(socket_, buffer_, sizeof buffer_);
        if (n <= 0) return Wait::Closed;
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
    }
    return Wait::Request;
}

void DeadlineStream::startRequest(Clock::time_point since) {
    requestStart_ = since;
    inHead_ = true;
    headBytes_ = headLines_ = bodyBytes_ = 0;
    line_.clear();
    headCheck_.start();
    answerStarted_ = false;
}

bool DeadlineStream::cut(int status, std::string reason) {
    fault_ = status;
    faultReason_ = std::move(reason);
    return false;
}

// Reads more of the request into the empty buffer before the request's deadline, which
// shortens while other connections wait. False at the deadline, the end or an error.
bool DeadlineStream::fill() {
    for (;;) {
        const milliseconds deadline =
            pressed_() ? limits_.pressedHeadDeadline : limits_.headDeadline;
        const milliseconds left = until(requestStart_ + deadline);
        if (left.count() <= 0)
            return cut(408, "request not whole within " + std::to_string(deadline.count()) + " ms");
        if (!ready(socket_, platform::SocketEvent::Readable, std::min(left, Slice))) continue;
        const long n = platform::receiveSome(socket_, buffer_, sizeof buffer_);
        if (n <= 0) return false;
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
        return true;
    }
}

// Hands out head bytes up to and including the empty line that ends the head, counting
// bytes and lines against their limits and judging each line as it ends.
std::size_t DeadlineStream::handOutHead(char* ptr, std::size_t size) {
    std::size_t given = 0;
    while (given < size && begin_ < end_ && inHead_) {
        const char c = buffer_[begin_++];
        ptr[given++] = c;
        if (++headBytes_ > limits_.maxHeadBytes) {
            cut(431, "request head over " + std::to_string(limits_.maxHeadBytes) + " bytes");
            return 0;
        }
        line_ += c;
        if (c != '\n') continue;
        if (++headLines_ > limits_.maxHeadLines) {
            cut(431, "request head over " + std::to_string(limits_.maxHeadLines) + " lines");
            return 0;
        }
        if (std::string fault = headCheck_.line(line_); !fault.empty()) {
            cut(400, std::move(fault));
            return 0;
        }
        line_.clear();
        inHead_ = !headCheck_.ended();
    }
    return given;
}

// Hands out body bytes; a GET has none, so anything past a head's worth is refused.
std::size_t DeadlineStream::handOutBody(char* ptr, std::size_t size) {
    const std::size_t given = std::min(size, end_ - begin_);
    bodyBytes_ += given;
    if (bodyBytes_ > limits_.maxHeadBytes) {
        cut(413, "request body over " + std::to_string(limits_.maxHeadBytes) + " bytes");
        return 0;
    }
    std::copy(buffer_ + begin_, buffer_ + begin_ + given, ptr);
    begin_ += given;
    return given;
}

ssize_t DeadlineStream::read(char* ptr, size_t size) {
    if (fault_ != 0) return -1;
    if (begin_ == end_ && !fill()) return fault_ != 0 ? -1 : 0;
    const std::size_t given = inHead_ ? handOutHead(ptr, size) : handOutBody(ptr, size);
    return fault_ != 0 ? -1 : static_cast<ssize_t>(given);
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
    if (fault_ != 0) return -1;
    if (size == 0) return 0;
    if (!answerStarted_) {
        answerStarted_ = true;
        answerEnd_ = Clock::now() + limits_.answerDeadline;
    }
    for (;;) {
        const milliseconds left = std::min(until(answerEnd_), limits_.writeWait);
        if (left.count() <= 0 || !ready(socket_, platform::SocketEvent::Writable, left)) return -1;
        const long n = platform::sendSome(socket_, ptr, size);
        if (n == 0) continue;
        return n;
    }
}

bool DeadlineStream::is_readable() const {
    return begin_ < end_ || ready(socket_, platform::SocketEvent::Readable, milliseconds(0));
}

bool DeadlineStream::is_writable() const {
    return ready(socket_, platform::SocketEvent::Writable, limits_.writeWait);
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = client_;
    port = clientPort_;
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = local_;
    port = localPort_;
}

std::string clientAddress(socket_t socket) {
    return platform::peerAddress(socket).host;
}

} // namespace sv::server
