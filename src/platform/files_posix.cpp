/*
 * Implements files.h on POSIX calls, reading errno straight after the call that failed. Opens,
 * reads, writes and syncs go through retried(), so an interrupting signal does not surface as an
 * error, and openedOrError() sets descriptor and status together. For a save that survives a
 * crash, the caller syncs the file before renaming or linking it into place and syncs the folder
 * afterwards, because syncing a file need not cover its name.
 */
#include "files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sv::platform {

namespace {

int lastError() {
    // Zero means success to the callers, so a failure that left errno at 0 is reported as EIO.
    return errno != 0 ? errno : EIO;
}

// Retries a call that a signal interrupted.
template <typename Call> auto retried(Call&& call) {
    for (;;) {
        const auto result = call();
        // Only a negative result with EINTR loops; zero and short counts go back as they are, and
        // errno is left for lastError().
        if (result >= 0 || errno != EINTR) return result;
    }
}

int openedOrError(int result, int& fd) {
    fd = result;
    return fd < 0 ? lastError() : 0;
}

} // namespace

const bool HasFileModes = true;

int createExclusive(const std::filesystem::path& path, unsigned mode, int& fd) {
    // O_EXCL refuses any existing name, a symlink too, so nothing is written through a link
    // that someone planted; O_NOFOLLOW says the same for systems that honour only it.
    return openedOrError(retried([&] {
                             return ::open(path.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                           static_cast<mode_t>(mode));
                         }),
                         fd);
}

int openForReading(const std::filesystem::path& path, Links links, int& fd) {
    // O_NOFOLLOW judges only the last part of the path; links among its parent folders are still
    // followed.
    const int flags = O_RDONLY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW | O_NONBLOCK : 0);
    return openedOrError(retried([&] { return ::open(path.c_str(), flags); }), fd);
}

int openFileForReading(const std::filesystem::path& path, int& fd) {
    // O_NONBLOCK: without it, opening a FIFO waits until something writes to it.
    int error = openedOrError(
        retried([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }), fd);
    if (error != 0) return error;
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the file that will be
    // read even if the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0)
        error = lastError();
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = NotARegularFile;
    else if (const int flags = ::fcntl(fd, F_GETFL);
             flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = lastError();
    // Failures after the open meet here. The error was saved before close, which may change errno,
    // and fd becomes -1 so that the caller has nothing to close.
    if (error != 0) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

int readSome(int fd, void* buffer, std::size_t size, std::size_t& got) {
    const ssize_t n = retried([&] { return ::read(fd, buffer, size); });
    // Set on failure too, so the caller never sees a stale count.
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? lastError() : 0;
}

int writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        const ssize_t n = retried([&] { return ::write(fd, next, size); });
        if (n < 0) return lastError();
        // Nothing was taken although bytes remain; going on could loop for ever.
        if (n == 0) return EIO;
        // A short write moves on by what was taken: 4 of 10 bytes leaves 6 to write from offset 4.
        next += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int syncFile(int fd) {
    return retried([&] { return ::fsync(fd); }) == 0 ? 0 : lastError();
}

int closeFile(int fd) {
    // A second close could hit a file that another thread has just opened under the same number.
    return ::close(fd) == 0 ? 0 : lastError();
}

int setMode(int fd, unsigned mode) {
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : lastError();
}

int setPathMode(const std::filesystem::path& path, unsigned mode) {
    return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : lastError();
}

int modeOf(const std::filesystem::path& path, unsigned& mode) {
    struct stat info {};
    // Follows a symbolic link, so the bits are those of its target.
    if (::stat(path.c_str(), &info) != 0) return lastError();
    // Drops the file type and keeps the permission, set-ID and sticky bits: 0100644 becomes 0644.
    mode = info.st_mode & 07777;
    return 0;
}

int factsOf(int fd, FileFacts& facts) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return lastError();
    facts.regular = S_ISREG(info.st_mode);
    // Compares with the effective user, which differs from the real one in a set-user-ID program.
    facts.ownedByUser = info.st_uid == ::geteuid();
    facts.mode = info.st_mode & 07777;
    // Cast unguarded, a negative size would become a huge unsigned one.
    facts.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return 0;
}

int hardLink(const std::filesystem::path& existing, const std::filesystem::path& link) {
    return ::link(existing.c_str(), link.c_str()) == 0 ? 0 : lastError();
}

int renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Both names must be on one file system; otherwise rename fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastError();
}

int removeFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : lastError();
}

int syncFolder(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty and means the current folder, but opening an
    // empty path fails.
    const std::filesystem::path path = folder.empty() ? "." : folder;
    const int fd =
        retried([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return lastError();
    // Worked out before the close below, which may overwrite errno.
    int error = retried([&] { return ::fsync(fd); }) == 0 ? 0 : lastError();
    ::close(fd);
    // Some file systems cannot sync a folder at all; their renames are as durable as they get.
    if (error == EINVAL || error == ENOTSUP) error = 0;
    return error;
}

long processId() {
    return static_cast<long>(::getpid());
}

} // namespace sv::platform
