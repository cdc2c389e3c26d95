#pragma once

#include <functional>
#include <memory>

namespace sv::platform {

// Turns the requests to end the program into one call of `stop`, made from a thread other
// than the one that made this object: SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl+C, Ctrl+Break
// and the console's closing on Windows. While it lives those requests no longer end the
// process. On POSIX, make it before starting any thread, so that every thread leaves them to it.
class StopRequests final {
  public:
    explicit StopRequests(std::function<void()> stop);
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sv::platform
