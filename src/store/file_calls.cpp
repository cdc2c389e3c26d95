#include "file_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sv {

namespace {

int lastError() { return errno != 0 ? errno : EIO; }

// Retries a call that a signal interrupted.
template <typename Call> auto retried(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

} // namespace

int FileCalls::createExclusive(const std::filesystem::path& path, unsigned mode, int& fd) {
    // O_EXCL refuses any existing name, a symlink too, so nothing is written through a link
    // that someone planted; O_NOFOLLOW says the same for systems that honour only it.
    fd = retried([&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(mode));
    });
    return fd < 0 ? lastError() : 0;
}

int FileCalls::setMode(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : lastError();
}

int FileCalls::writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = retried([&] { return ::write(fd, bytes, size); });
        if (n < 0) return lastError();
        if (n == 0) return EIO;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int FileCalls::syncFile(int fd) { return retried([&] { return ::fsync(fd); }) == 0 ? 0 : lastError(); }

int FileCalls::closeFile(int fd) {
    // Linux frees the descriptor even when close reports an error: never retry it.
    return ::close(fd) == 0 ? 0 : lastError();
}

int FileCalls::modeOf(const std::filesystem::path& path, unsigned& mode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return lastError();
    mode = info.st_mode & 07777;
    return 0;
}

int FileCalls::readAll(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    const int fd = retried([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return lastError();
    bytes.clear();
    unsigned char buffer[1 << 16];
    for (;;) {
        const ssize_t n = retried([&] { return ::read(fd, buffer, sizeof buffer); });
        if (n < 0) {
            const int error = lastError();
            ::close(fd);
            return error;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return 0;
}

int FileCalls::hardLink(const std::filesystem::path& existing, const std::filesystem::path& link) {
    return ::link(existing.c_str(), link.c_str()) == 0 ? 0 : lastError();
}

int FileCalls::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastError();
}

int FileCalls::remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : lastError();
}

int FileCalls::syncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder.empty() ? "." : folder;
    const int fd =
        retried([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return lastError();
    int error = retried([&] { return ::fsync(fd); }) == 0 ? 0 : lastError();
    ::close(fd);
    // Some file systems cannot sync a folder at all; their renames are as durable as they get.
    if (error == EINVAL || error == ENOTSUP) error = 0;
    return error;
}

FileCalls& systemFileCalls() {
    static FileCalls calls;
    return calls;
}

} // namespace sv
