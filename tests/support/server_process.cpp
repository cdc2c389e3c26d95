/*
 * Starts the price server program as a child process and reads its output through a pipe. A
 * ServerProcess keeps a server running in the background and learns its port from the first line
 * it prints, while runPriceServer runs one command to its end and returns its exit status. Both
 * share the same spawning, reading and waiting helpers.
 */
#include "server_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sv::server::testing {

namespace {

constexpr int AnnounceTimeoutMs = 10000;
constexpr int SilenceTimeoutMs = 30000; // a command that says nothing for this long is hung
const std::string Executable = std::string(SV_BIN_DIR) + "/stockvane-priceserver";

pid_t spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe ends are close-on-exec, but the copies made here are not, so the child keeps just
    // its standard streams.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(Executable.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno; callers see a failed start as
    // -1.
    if (posix_spawn(&pid, Executable.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads what the pipe holds until it closes (then `closed` is set) or the time is up.
std::string readUntil(int fd, int timeoutMs, bool stopAtNewline, bool* closed = nullptr) {
    std::string text;
    char buffer[256];
    pollfd waiting{fd, POLLIN, 0};
    // The timeout starts afresh with each wait, so it limits silence and not the total running
    // time.
    while (poll(&waiting, 1, timeoutMs) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (closed) *closed = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (stopAtNewline && text.find('\n') != std::string::npos) break;
    }
    return text;
}

int exitStatus(pid_t pid) {
    int status = 0;
    // A signal may interrupt the wait, which is then repeated so that the child is still reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ServerProcess::ServerProcess(const std::filesystem::path& database,
                             const std::filesystem::path& log,
                             const std::vector<std::string>& options) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Port 0 lets the system pick a free port, so servers of parallel tests do not collide.
    std::vector<std::string> args{"serve",  "--db", database.string(), "--host", "127.0.0.1",
                                  "--port", "0"};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = spawn(args, out[1], err);
    // The parent must drop its write end, or the pipe would stay open after the child exits and
    // the read would not see its end.
    close(out[1]);
    close(err);
    const std::string line = readUntil(out[0], AnnounceTimeoutMs, true);
    close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    // A line ending in ":40123" gives port 40123, as stoi stops at the newline.
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
}

ServerProcess::~ServerProcess() {
    stop();
}

int ServerProcess::stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const int status = exitStatus(pid_);
    // Forgetting the pid makes a second stop, such as the destructor's, return -1 without
    // signalling a process that may have reused the number.
    pid_ = -1;
    return status;
}

int runPriceServer(const std::vector<std::string>& args, std::string* output) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    const pid_t pid = spawn(args, out[1], out[1]);
    close(out[1]);
    bool closed = false;
    const std::string text = readUntil(out[0], SilenceTimeoutMs, false, &closed);
    close(out[0]);
    if (output) *output = text;
    if (pid <= 0) return -1;
    // A command that went silent is killed before the wait, which would otherwise block, and
    // counts as -1 whatever its status.
    if (!closed) kill(pid, SIGKILL);
    const int status = exitStatus(pid);
    return closed ? status : -1;
}

} // namespace sv::server::testing
