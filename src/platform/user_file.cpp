/*
 * Reads a user's file whole, or opens it for reading in place, and turns error numbers into
 * clauses for a message. The whole-file readers share readAllOf, which works with error numbers;
 * readWhole puts unreadable on top of it, while readWholeFile passes the number on as it is.
 */
#include "user_file.h"

#include "files.h"

#include <cerrno>
#include <cstring>

namespace sv::platform {

namespace {

template <typename Bytes> int readAllOf(const std::filesystem::path& path, Bytes& bytes) {
    int fd = -1;
    if (const int error = openFileForReading(path, fd); error != 0) return error;
    // Cleared only once the file is open, so a failed open leaves the caller's bytes as they were;
    // a later read error leaves the part read so far.
    bytes.clear();
    char buffer[1 << 16];
    int error = 0;
    for (;;) {
        std::size_t got = 0;
        error = readSome(fd, buffer, sizeof buffer, got);
        // A read of 0 bytes without an error is the end of the file.
        if (error != 0 || got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    closeFile(fd);
    return error;
}

Unreadable unreadable(int error) {
    switch (error) {
    case ENOENT:
    // ENOTDIR means a file stands where the path needs a folder, as in "notes.txt/a", so nothing
    // can have that name.
    case ENOTDIR:
        return {{"it does not exist"}, true};
    case EACCES:
    case EPERM:
        return {{"there is no permission to read it"}, false};
    case EISDIR:
        return {{"it is a folder"}, false};
    case NotARegularFile:
        return {{"it is not a plain file (a pipe or a device)"}, false};
    default:
        return {{std::strerror(error)}, false};
    }
}

template <typename Bytes> Result<Bytes, Unreadable> readWhole(const std::filesystem::path& path) {
    Bytes bytes;
    if (const int error = readAllOf(path, bytes); error != 0) return unreadable(error);
    return bytes;
}

} // namespace

Result<std::vector<unsigned char>, Unreadable> readUserFile(const std::filesystem::path& path) {
    return readWhole<std::vector<unsigned char>>(path);
}

Result<std::string, Unreadable> readUserText(const std::filesystem::path& path) {
    return readWhole<std::string>(path);
}

Result<OpenUserFile, Unreadable> openUserFile(const std::filesystem::path& path) {
    OpenUserFile file;
    if (const int error = openFileForReading(path, file.fd); error != 0) return unreadable(error);
    // Asked of the open descriptor rather than the path, so the size belongs to the opened file
    // even if the name is given to another meanwhile.
    FileFacts facts;
    if (const int error = factsOf(file.fd, facts); error != 0) {
        closeFile(file.fd);
        return unreadable(error);
    }
    file.size = facts.size;
    // From here the caller owns the descriptor; on the failures above none is left open.
    return file;
}

int readWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    return readAllOf(path, bytes);
}

} // namespace sv::platform
