#include "request_log.h"

#include "platform/civil_time.h"
#include "request_head_check.h"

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
    if (text.size() > MaxLoggedText) out += "...";
    return out.empty() ? "-" : out;
}

bool isLoopback(std::string_view address) {
    return address.rfind("127.", 0) == 0 || address == "::1" ||
           address.rfind("::ffff:127.", 0) == 0;
}

// True for the text of an IPv4 or IPv6 address, give or take: what a proxy writes there.
bool looksLikeAddress(std::string_view text) {
    return !text.empty() && text.size() <= 45 &&
           text.find_first_not_of("0123456789abcdefABCDEF.:") == std::string_view::npos;
}

} // namespace

std::string loggedClient(std::string_view peer, std::string_view forwardedFor, bool trustProxy) {
    if (!trustProxy || !isLoopback(peer)) return std::string(peer);
    const auto comma = forwardedFor.rfind(',');
    const std::string_view last = trimmedValue(
        comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    return std::string(looksLikeAddress(last) ? last : peer);
}

void RequestLog::startTiming() {
    requestStart = Clock::now();
}

void RequestLog::request(std::string_view client, std::string_view method, std::string_view target,
                         int status, std::size_t bytes) {
    double ms = 0.0;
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
    requestStart.reset();
    writeLine(utcNow() + " " + printable(client) + " rejected " + std::to_string(status) + " " +
              std::string(reason));
}

void RequestLog::note(std::string_view text) {
    writeLine(utcNow() + " " + std::string(text));
}

void RequestLog::writeLine(const std::string& line) {
    const std::lock_guard lock(mutex_);
    out_ << line << '\n' << std::flush;
}

} // namespace sv::server
