#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sv::server {

// The server's worker threads and the accepted connections waiting for one. The library
// hands each accepted connection over at once (enqueue runs its job on the accepting
// thread, and the job calls admit), so that the pool sees every waiting socket: when it
// holds `maxConnections`, served or waiting, it drops waiting ones that have sent nothing
// (a flood of silent connections) to make room, and refuses the newcomer only when every
// waiting connection has sent something.
// waitedLongerThan tells the workers that others are kept waiting.
class ConnectionPool final : public httplib::TaskQueue {
  public:
    using Clock = std::chrono::steady_clock;
    // Serves a connection accepted at `accepted`; the pool closes nothing itself.
    using Serve = std::function<void(socket_t, Clock::time_point accepted)>;
    // Refuses a connection with an HTTP status and the reason for the log, and closes it.
    using Refuse = std::function<void(socket_t, int status, const std::string& reason)>;

    ConnectionPool(std::size_t workers, std::size_t maxConnections,
                   std::chrono::milliseconds silentGrace, Serve serve, Refuse refuse);
    ~ConnectionPool() override;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> job) override { job(); }
    // Refuses the waiting connections, lets the workers finish theirs and joins them.
    void shutdown() override;

    // Takes an accepted connection into the queue, or refuses it.
    void admit(socket_t socket);

    // True when a connection has waited at least `delay` for a worker.
    bool waitedLongerThan(std::chrono::milliseconds delay) const;

  private:
    struct Waiting {
        socket_t socket;
        Clock::time_point accepted;
    };

    std::vector<socket_t> dropSilent();
    void queueChanged();
    void work();

    const std::size_t maxConnections_;
    const std::chrono::milliseconds silentGrace_;
    Serve serve_;
    Refuse refuse_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Waiting> queue_;
    std::size_t busy_ = 0;
    std::atomic<Clock::rep> oldestAccepted_{0}; // of the first waiting connection, 0: none
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace sv::server
