// The server's stop on SIGINT and SIGTERM: one call, from another thread, and none when the
// server ends by itself.
#include "platform/stop_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace sv::platform {
namespace {

// Counts the stops and lets the test wait for the first.
struct StopLog {
    // Guards stops and caller, which the recorder writes on another thread.
    std::mutex mutex;
    std::condition_variable changed;
    int stops = 0;
    std::thread::id caller;

    // The returned function keeps a pointer to this log, so the log has to outlive the
    // StopRequests that was given it.
    std::function<void()> recorder() {
        return [this] {
            const std::lock_guard lock(mutex);
            ++stops;
            caller = std::this_thread::get_id();
            changed.notify_all();
        };
    }
    bool waitForStop() {
        std::unique_lock lock(mutex);
        // The predicate also covers a stop that came before the wait began, and the ten seconds
        // turn a missing stop into a failed test instead of a hang.
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return stops > 0; });
    }
};

bool blocked(int signal) {
    sigset_t mask;
    // With a null new set the call changes nothing and just reads the calling thread's mask.
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(PlatformStopRequests, EachStopSignalStopsOnceFromAnotherThread) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        StopLog log;
        {
            const StopRequests requests(log.recorder());
            EXPECT_TRUE(blocked(SIGINT));
            EXPECT_TRUE(blocked(SIGTERM));
            // Goes to the whole process, whose default action would be to end, so the signals have
            // to be blocked by now.
            ASSERT_EQ(::kill(::getpid(), signal), 0);
            ASSERT_TRUE(log.waitForStop());
        }
        EXPECT_EQ(log.stops, 1);
        EXPECT_NE(log.caller, std::this_thread::get_id());
        EXPECT_FALSE(blocked(SIGINT)) << "the signal mask is put back";
        EXPECT_FALSE(blocked(SIGTERM));
    }
}

TEST(PlatformStopRequests, EndingWithoutASignalCallsNoStop) {
    StopLog log;
    { const StopRequests requests(log.recorder()); }
    EXPECT_EQ(log.stops, 0);
    EXPECT_FALSE(blocked(SIGTERM));
}

} // namespace
} // namespace sv::platform
