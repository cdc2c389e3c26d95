#include "stop_requests.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mutex>

namespace sv::platform {

namespace {

// The console calls its handlers on a thread it starts for each event, with no argument of
// ours: the wish to stop lives here.
std::mutex stopMutex;
std::function<void()>* currentStop = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT: {
        const std::lock_guard lock(stopMutex);
        if (currentStop) (*currentStop)();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

struct StopRequests::State {
    std::function<void()> stop;
};

StopRequests::StopRequests(std::function<void()> stop) : state_(std::make_unique<State>()) {
    state_->stop = std::move(stop);
    {
        const std::lock_guard lock(stopMutex);
        currentStop = &state_->stop;
    }
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopRequests::~StopRequests() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    const std::lock_guard lock(stopMutex);
    currentStop = nullptr;
}

} // namespace sv::platform
