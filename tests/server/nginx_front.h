#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace sv::server::testing {

// Debian's nginx started for one test with deploy/nginx/stockvane-priceserver.conf, moved to
// loopback ports and a temporary folder (certificate, cache, logs), in front of a price
// server on `serverPort`; stopped with the test.
class NginxFront {
  public:
    // True when nginx and openssl (for the test certificate) are installed.
    static bool available();

    NginxFront(const std::filesystem::path& folder, int serverPort);
    ~NginxFront();
    NginxFront(const NginxFront&) = delete;
    NginxFront& operator=(const NginxFront&) = delete;

    // Why it did not start (a line of the file that no longer matches, nginx's own error),
    // empty when it runs.
    const std::string& error() const { return error_; }
    int tlsPort() const { return tlsPort_; }

  private:
    std::string configFor(const std::string& deployed, int serverPort);

    std::filesystem::path folder_;
    int tlsPort_ = 0;
    int httpPort_ = 0;
    pid_t pid_ = -1;
    std::string error_;
};

} // namespace sv::server::testing
