#pragma once

#include "serve_limits.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace sv::server {

struct ServeOptions {
    std::filesystem::path database;
    std::string host = "127.0.0.1";
    int port = 8750; // 0: any free port
    // Log the client a proxy on this machine names in X-Forwarded-For instead of the proxy.
    bool trustProxy = false;
    ServeLimits limits;
};

// Answers GET /getPrices.php?s=N from the market database until SIGINT, SIGTERM or SIGHUP,
// within the limits that keep slow, silent and oversized requests from starving other clients.
// Prints "listening on HOST:PORT" to `out` once the port is bound and logs one line per
// request to `log`. Returns the exit status (1 when the port cannot be bound).
int serve(const ServeOptions& options, std::ostream& out, std::ostream& log);

} // namespace sv::server
