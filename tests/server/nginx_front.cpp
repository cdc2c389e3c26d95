#include "nginx_front.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sv::server::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* Nginx = "/usr/sbin/nginx";
constexpr const char* OpenSsl = "/usr/bin/openssl";
const fs::path DeployedConfig =
    fs::path(SV_SOURCE_DIR) / "deploy" / "nginx" / "stockvane-priceserver.conf";

// Returns a port that is free now, from the system's own choice.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the one occurrence of `from`; false when there is not exactly one.
bool replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// Drops the lines holding `part` (the IPv6 listeners: a test machine may have no IPv6).
void dropLines(std::string& text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) {
        const auto begin = text.rfind('\n', at) + 1;
        text.erase(begin, text.find('\n', at) + 1 - begin);
    }
}

} // namespace

bool NginxFront::available() {
    return fs::exists(Nginx) && fs::exists(OpenSsl);
}

std::string NginxFront::configFor(const std::string& deployed, int serverPort) {
    std::string text = deployed;
    dropLines(text, "[::]");
    const struct {
        std::string from, to;
    } moves[] = {
        {"server 127.0.0.1:8750;", "server 127.0.0.1:" + std::to_string(serverPort) + ";"},
        {"listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(tlsPort_) + " ssl http2;"},
        {"listen 80;", "listen 127.0.0.1:" + std::to_string(httpPort_) + ";"},
        {"/etc/ssl/stockvane/fullchain.pem", (folder_ / "cert.pem").string()},
        {"/etc/ssl/stockvane/privkey.pem", (folder_ / "key.pem").string()},
        {"/var/cache/nginx/stockvane", (folder_ / "cache").string()},
    };
    for (const auto& move : moves)
        if (!replaceOnce(text, move.from, move.to))
            error_ += "the deployed file no longer has exactly one \"" + move.from + "\"; ";
    return text;
}

NginxFront::NginxFront(const fs::path& folder, int serverPort) : folder_(folder) {
    tlsPort_ = freePort();
    httpPort_ = freePort();
    const fs::path log = folder_ / "nginx.out";
    const pid_t openssl =
        spawn({OpenSsl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
               "/CN=127.0.0.1", "-keyout", (folder_ / "key.pem").string(), "-out",
               (folder_ / "cert.pem").string()},
              log);
    if (openssl < 0 || waitFor(openssl) != 0) error_ = "openssl could not make a certificate; ";

    std::ofstream(folder_ / "stockvane-priceserver.conf")
        << configFor(readText(DeployedConfig), serverPort);
    for (const char* temp : {"body", "proxy", "fastcgi", "uwsgi", "scgi"})
        fs::create_directories(folder_ / "temp" / temp);
    const std::string temp = (folder_ / "temp").string();
    std::ofstream(folder_ / "nginx.conf")
        << (::geteuid() == 0 ? "user root;\n" : "") << "worker_processes 1;\n"
        << "pid " << (folder_ / "nginx.pid").string() << ";\n"
        << "events { worker_connections 1024; }\n"
        << "http {\n"
        << "  access_log " << (folder_ / "access.log").string() << ";\n"
        << "  client_body_temp_path " << temp << "/body;\n"
        << "  proxy_temp_path " << temp << "/proxy;\n"
        << "  fastcgi_temp_path " << temp << "/fastcgi;\n"
        << "  uwsgi_temp_path " << temp << "/uwsgi;\n"
        << "  scgi_temp_path " << temp << "/scgi;\n"
        << "  include " << (folder_ / "stockvane-priceserver.conf").string() << ";\n"
        << "}\n";
    if (!error_.empty()) return;

    pid_ = spawn({Nginx, "-p", folder_.string(), "-c", (folder_ / "nginx.conf").string(), "-e",
                  (folder_ / "error.log").string(), "-g", "daemon off;"},
                 log);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && !accepts(tlsPort_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
        if (pid_ < 0 || std::chrono::steady_clock::now() > end) {
            error_ = "nginx did not start: " + readText(log) + readText(folder_ / "error.log");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

NginxFront::~NginxFront() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    waitFor(pid_);
}

} // namespace sv::server::testing
