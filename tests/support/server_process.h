#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <sys/types.h>

namespace sv::server::testing {

// A stockvane-priceserver process started for one test and stopped with it.
class ServerProcess {
  public:
    // Starts `serve` on 127.0.0.1 with a free port and the further options; stderr goes to
    // `log`.
    ServerProcess(const std::filesystem::path& database, const std::filesystem::path& log,
                  const std::vector<std::string>& options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The port it listens on; 0 when it did not announce one.
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // Sends the signal (SIGTERM unless told) and returns the exit status (-1 when it did not
    // exit normally).
    int stop(int signal = SIGTERM);

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Runs the executable with the arguments and returns its exit status; stdout and stderr
// are kept in `output` when given.
int runPriceServer(const std::vector<std::string>& args, std::string* output = nullptr);

} // namespace sv::server::testing
