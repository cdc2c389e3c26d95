#include "stop_requests.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace sv::platform {

// The signals are blocked in the making thread and so in every thread it starts later, and a
// thread of its own takes them with sigwait: no handler runs in the middle of other code.
struct StopRequests::State {
    sigset_t signals{};
    sigset_t previous{};
    std::atomic<bool> ending{false};
    std::thread waiter;
};

StopRequests::StopRequests(std::function<void()> stop) : state_(std::make_unique<State>()) {
    State& state = *state_;
    sigemptyset(&state.signals);
    sigaddset(&state.signals, SIGINT);
    sigaddset(&state.signals, SIGTERM);
    // A closed terminal, or a daemon's "reload": a program without a log file of its own
    // (its log is standard error) has nothing to reopen, so it stops as cleanly as asked.
    sigaddset(&state.signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &state.signals, &state.previous);
    state.waiter = std::thread([&state, stop = std::move(stop)] {
        int received = 0;
        sigwait(&state.signals, &received);
        if (!state.ending) stop();
    });
}

StopRequests::~StopRequests() {
    // Wakes the waiter when nothing asked for a stop; a signal already taken is harmless.
    state_->ending = true;
    pthread_kill(state_->waiter.native_handle(), SIGTERM);
    state_->waiter.join();
    pthread_sigmask(SIG_SETMASK, &state_->previous, nullptr);
}

} // namespace sv::platform
