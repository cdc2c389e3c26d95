/*
 * Writes one line per event to a shared stream: answered requests, rejected ones and free notes.
 * The start time is kept per thread, so startTiming and request must run on the same thread for
 * the duration to be right, while a mutex keeps lines from different threads apart.
 */
#include "request_log.h"

#include "platform/civil_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <ostream>

namespace sv::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t MaxLoggedText = 200;

// Requests rejected before routing (a malformed request line) never start the clock.
thread_local std::optional<Clock::time_point> requestStart;

std::string utcNow() {
    const std::tm parts = platform::utcTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The client's text, cut short and with control bytes and spaces replaced, so that one
// request stays one line with a fixed number of fields.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, MaxLoggedText)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte <= 0x20 || byte == 0x7F ? '?' : c;
    }
    // A text of 200 bytes stays whole; one of 201 keeps its first 200 and gains the dots. An empty
    // text becomes a dash, so its field does not vanish from the line.
    if (text.size() > MaxLoggedText) out += "...";
    return out.empty() ? "-" : out;
}

} // namespace

void RequestLog::startTiming() {
    requestStart = Clock::now();
}

void RequestLog::request(std::string_view client, std::string_view method, std::string_view target,
                         int status, std::size_t bytes) {
    double ms = 0.0;
    // Without a start time the line shows 0.00ms. The start is cleared after use, so the thread's
    // next request cannot inherit it.
    if (requestStart) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - *requestStart).count();
        requestStart.reset();
    }
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.2fms", ms);
    writeLine(utcNow() + " " + printable(client) + " " + printable(method) + " " +
              printable(target) + " " + std::to_string(status) + " " + std::to_string(bytes) + " " +
              timing);
}

void RequestLog::rejected(std::string_view client, int status, std::string_view reason) {
    // Drops a start time that may be pending on this thread, so that it is not counted towards a
    // later request.
    requestStart.reset();
    writeLine(utcNow() + " " + printable(client) + " rejected " + std::to_string(status) + " " +
              std::string(reason));
}

void RequestLog::note(std::string_view text) {
    writeLine(utcNow() + " " + std::string(text));
}

void RequestLog::writeLine(const std::string& line) {
    // Held through the flush, so each line is written whole before another thread's begins.
    const std::lock_guard lock(mutex_);
    out_ << line << '\n' << std::flush;
}

} // namespace sv::server
