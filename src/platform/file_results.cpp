/*
 * Turns the error numbers of files.h into Results. Zero becomes the value or an empty success, and
 * any other number goes through failure(), which keeps the system's text and picks a cause.
 * Descriptors pass through as plain numbers, so whoever receives one must close it.
 */
#include "file_results.h"

#include <cerrno>
#include <cstring>

namespace sv::platform {

namespace {

// The system's calls on both sides give errno values here: files_windows.cpp translates
// Windows' own codes, and gives ELOOP for the reparse point it refuses.
FileFailure failure(int error) {
    FileFailure failed;
    failed.message = std::strerror(error);
    switch (error) {
    case ENOENT:
        failed.cause = FileFailure::Cause::Missing;
        break;
    case ELOOP:
        failed.cause = FileFailure::Cause::SymbolicLink;
        break;
    case EEXIST:
        failed.cause = FileFailure::Cause::NameTaken;
        break;
    default:
        // The cause stays Other, its default, and only the message tells such errors apart.
        break;
    }
    return failed;
}

Result<void, FileFailure> done(int error) {
    if (error != 0) return failure(error);
    return {};
}

} // namespace

Result<int, FileFailure> openRefusingLinks(const std::filesystem::path& path) {
    int fd = -1;
    // Links::Refuse is what yields the ELOOP that failure() reports as SymbolicLink.
    if (const int error = openForReading(path, Links::Refuse, fd); error != 0)
        return failure(error);
    return fd;
}

Result<int, FileFailure> createNewFile(const std::filesystem::path& path, unsigned mode) {
    int fd = -1;
    if (const int error = createExclusive(path, mode, fd); error != 0) return failure(error);
    return fd;
}

Result<FileFacts, FileFailure> factsOfFile(int fd) {
    FileFacts facts;
    if (const int error = factsOf(fd, facts); error != 0) return failure(error);
    return facts;
}

Result<std::size_t, FileFailure> readFromFile(int fd, void* buffer, std::size_t size) {
    std::size_t got = 0;
    // A short count is no error; a caller that wants more reads again until it gets 0.
    if (const int error = readSome(fd, buffer, size, got); error != 0) return failure(error);
    return got;
}

Result<void, FileFailure> writeToFile(int fd, const void* bytes, std::size_t size) {
    // No count is returned: success means that all bytes were written, while a failure may come
    // after some of them were.
    return done(writeAll(fd, bytes, size));
}

Result<void, FileFailure> syncToDisk(int fd) {
    return done(syncFile(fd));
}

Result<void, FileFailure> linkFile(const std::filesystem::path& existing,
                                   const std::filesystem::path& link) {
    return done(hardLink(existing, link));
}

} // namespace sv::platform
