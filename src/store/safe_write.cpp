/*
 * Replaces a file's content in three steps: the new bytes are written and synced to a temporary
 * file, an existing target is renamed to the backup, and the temporary file is renamed to the
 * target. Each step starts only once the one before has succeeded, so a failed write touches
 * neither target nor backup. A failure that ends the save is thrown as std::runtime_error.
 */
#include "safe_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace sv {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Writes and syncs the whole buffer; on any failure removes the partial file.
void writeSynced(const fs::path& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("Cannot create", path, errno);
    std::size_t done = 0;
    // write may accept fewer bytes than asked: if 4 of 10 are taken, the next call starts at byte
    // 4 and asks for 6.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for it.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(path.c_str());
            fail("Cannot write", path, error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int error = errno;
        ::unlink(path.c_str());
        fail("Cannot write", path, error);
    }
}

} // namespace

void writeWithBackup(const fs::path& target, const fs::path& backup,
                     const std::vector<unsigned char>& bytes) {
    fs::path temporary = target;
    // Extending the target's own name keeps both in one folder, as rename cannot cross file
    // systems.
    temporary += ".tmp";
    writeSynced(temporary, bytes);

    std::error_code ignored;
    if (fs::exists(target, ignored)) {
        fs::remove(backup, ignored);
        if (::rename(target.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail("Cannot keep the previous version as", backup, error);
        }
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        // Put the previous version back so the folder still has its current file.
        ::rename(backup.c_str(), target.c_str());
        ::unlink(temporary.c_str());
        fail("Cannot replace", target, error);
    }
}

} // namespace sv
