#include "connection_pool.h"

#include "platform/sockets.h"

#include <algorithm>

namespace sv::server {

ConnectionPool::ConnectionPool(std::size_t workers, std::size_t maxConnections,
                               std::chrono::milliseconds silentGrace, Serve serve, Refuse refuse)
    : maxConnections_(maxConnections), silentGrace_(silentGrace), serve_(std::move(serve)),
      refuse_(std::move(refuse)) {
    threads_.reserve(workers);
    for (std::size_t k = 0; k < workers; ++k)
        threads_.emplace_back([this] { work(); });
}

ConnectionPool::~ConnectionPool() {
    shutdown();
}

void ConnectionPool::admit(socket_t socket) {
    std::vector<socket_t> silent;
    bool admitted = false;
    {
        const std::lock_guard lock(mutex_);
        if (!stopping_ && queue_.size() + busy_ >= maxConnections_) silent = dropSilent();
        if (!stopping_ && queue_.size() + busy_ < maxConnections_) {
            queue_.push_back({socket, Clock::now()});
            queueChanged();
            ready_.notify_one();
            admitted = true;
        }
    }
    for (const socket_t dropped : silent)
        refuse_(dropped, 408, "no request in time");
    if (!admitted) refuse_(socket, 503, "over " + std::to_string(maxConnections_) + " connections");
}

// Takes out of the queue the connections without a byte to read that have waited past the
// grace, or else the oldest one without a byte: whoever sent a request keeps their place,
// and a flood of silent connections gives way to newcomers. Called with the lock held.
std::vector<socket_t> ConnectionPool::dropSilent() {
    std::vector<platform::SocketHandle> sockets;
    for (const Waiting& entry : queue_)
        sockets.push_back(entry.socket);
    std::vector<socket_t> silent;
    if (sockets.empty()) return silent;
    const auto readable = platform::socketsReadable(sockets);
    if (!readable) return silent;
    const Clock::time_point oldEnough = Clock::now() - silentGrace_;
    socket_t oldestSilent = INVALID_SOCKET; // the queue is in the order of arrival
    for (std::size_t k = 0; k < queue_.size(); ++k) {
        if ((*readable)[k]) continue;
        if (oldestSilent == INVALID_SOCKET) oldestSilent = queue_[k].socket;
        if (queue_[k].accepted <= oldEnough) silent.push_back(queue_[k].socket);
    }
    if (silent.empty() && oldestSilent != INVALID_SOCKET) silent.push_back(oldestSilent);
    std::sort(silent.begin(), silent.end());
    std::erase_if(queue_, [&silent](const Waiting& entry) {
        return std::binary_search(silent.begin(), silent.end(), entry.socket);
    });
    queueChanged();
    return silent;
}

bool ConnectionPool::waitedLongerThan(std::chrono::milliseconds delay) const {
    const Clock::rep oldest = oldestAccepted_.load(std::memory_order_relaxed);
    return oldest != 0 && Clock::now() - Clock::time_point(Clock::duration(oldest)) >= delay;
}

// Publishes when the oldest waiting connection came, for the workers. Called with the lock held.
void ConnectionPool::queueChanged() {
    oldestAccepted_.store(queue_.empty() ? 0 : queue_.front().accepted.time_since_epoch().count(),
                          std::memory_order_relaxed);
}

void ConnectionPool::shutdown() {
    std::deque<Waiting> left;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
        left.swap(queue_);
        queueChanged();
    }
    ready_.notify_all();
    for (const Waiting& entry : left)
        refuse_(entry.socket, 503, "the server is stopping");
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void ConnectionPool::work() {
    for (;;) {
        Waiting next{};
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            next = queue_.front();
            queue_.pop_front();
            queueChanged();
            ++busy_;
        }
        serve_(next.socket, next.accepted);
        const std::lock_guard lock(mutex_);
        --busy_;
    }
}

} // namespace sv::server
