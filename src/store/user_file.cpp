/*
 * Reads a whole file into a byte vector or a string through the platform calls, and words an error
 * code as a clause for a message. Both overloads share one template that opens, reads in chunks
 * and closes.
 */
#include "user_file.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>

namespace sv {

namespace {

template <typename Bytes> int readAllOf(const std::filesystem::path& path, Bytes& bytes) {
    int fd = -1;
    if (const int error = platform::openFileForReading(path, fd); error != 0) return error;
    // Cleared only after a successful open, so a failed open leaves the caller's bytes unchanged.
    bytes.clear();
    char buffer[1 << 16];
    int error = 0;
    for (;;) {
        std::size_t got = 0;
        error = platform::readSome(fd, buffer, sizeof buffer, got);
        // No error and nothing read means end of file; after an error, the chunks already read
        // stay in bytes.
        if (error != 0 || got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    platform::closeFile(fd);
    return error;
}

} // namespace

int readUserFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    return readAllOf(path, bytes);
}

int readUserFile(const std::filesystem::path& path, std::string& bytes) {
    return readAllOf(path, bytes);
}

std::string unreadableReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "it does not exist";
    case EACCES:
    case EPERM:
        return "there is no permission to read it";
    case EISDIR:
        return "it is a folder";
    case platform::NotARegularFile:
        return "it is not a plain file (a pipe or a device)";
    default:
        return std::strerror(error);
    }
}

} // namespace sv
