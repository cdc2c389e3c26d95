/*
 * Passes each FileCalls method's arguments and error number straight through to a free function of
 * this namespace. The class holds no data, so one instance can be shared, and overriding one
 * method leaves the others as they are.
 */
#include "file_calls.h"

#include "files.h"
#include "user_file.h"

namespace sv::platform {

int FileCalls::createExclusive(const std::filesystem::path& path, unsigned mode, int& fd) {
    // The qualifier matters: the bare name would find this member, which would then call itself
    // without end.
    return platform::createExclusive(path, mode, fd);
}

int FileCalls::setMode(int fd, unsigned mode) {
    return platform::setMode(fd, mode);
}

int FileCalls::writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    return platform::writeAll(fd, bytes, size);
}

int FileCalls::syncFile(int fd) {
    return platform::syncFile(fd);
}

int FileCalls::closeFile(int fd) {
    return platform::closeFile(fd);
}

int FileCalls::modeOf(const std::filesystem::path& path, unsigned& mode) {
    return platform::modeOf(path, mode);
}

int FileCalls::readAll(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
    return platform::readWholeFile(path, bytes);
}

int FileCalls::hardLink(const std::filesystem::path& existing, const std::filesystem::path& link) {
    return platform::hardLink(existing, link);
}

int FileCalls::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Replaces whatever has the name `to`, whereas hardLink fails when its new name is taken.
    return platform::renameReplacing(from, to);
}

int FileCalls::remove(const std::filesystem::path& path) {
    return platform::removeFile(path);
}

int FileCalls::syncFolder(const std::filesystem::path& folder) {
    return platform::syncFolder(folder);
}

FileCalls& systemFileCalls() {
    // Built on first use, which the language makes thread-safe; callers get a reference and must
    // not delete it.
    static FileCalls calls;
    return calls;
}

} // namespace sv::platform
