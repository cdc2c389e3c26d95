#pragma once

#include <chrono>
#include <cstddef>

namespace sv::server {

// How much of the server one client may hold, and for how long. A worker thread serves one
// connection at a time, so every wait below is a worker that others cannot have: the waits
// are short, and shorter still while accepted connections wait for a worker ("pressed").
struct ServeLimits {
    using Duration = std::chrono::milliseconds;

    // Workers, well above what a few slow clients can tie up before their deadlines.
    std::size_t workers = 64;
    // Connections being served or waiting for a worker; any beyond are refused at once (503)
    // so that a flood of silent connections cannot queue in front of real clients.
    std::size_t maxConnections = 512;
    // Requests one connection may send before the server closes it.
    std::size_t keepAliveRequests = 100;
    // The server counts as pressed once a connection has waited this long for a worker: a
    // queue that empties at once is just a busy moment, not clients shut out.
    Duration pressureDelay{50};

    // A new connection's first byte, and a kept-alive connection's next request.
    Duration firstByteWait{5000};
    Duration idleWait{5000};
    // The same while others queue: a client that has sent nothing yet gives way. A kept-
    // alive client that was not told to close gets a moment for the request it is sending.
    Duration pressedFirstByteWait{50};
    Duration pressedIdleWait{200};

    // The whole request head (and a body, which a GET does not have) from its first byte.
    Duration headDeadline{3000};
    Duration pressedHeadDeadline{500};
    // A request head: plenty for the one line and few headers a client or proxy sends.
    std::size_t maxHeadBytes = 8192;
    std::size_t maxHeadLines = 64;

    // Sending: each wait for the client to take more bytes, and a whole answer (1.9 MB at
    // most, which the kernel's socket buffers mostly take at once).
    Duration writeWait{5000};
    Duration answerDeadline{60000};
};

} // namespace sv::server
