#include "safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace sv::platform {
namespace fs = std::filesystem;

namespace {

// Permission bits of a file that replaces nothing: narrowed by the umask, as any new file.
constexpr unsigned NewFileMode = 0666;
// A temporary file is private until it has the mode of the file it replaces.
constexpr unsigned PrivateMode = 0600;
// Asks writeTemporary for a new file's usual mode instead of an exact one.
constexpr unsigned UsualMode = ~0u;
// Names tried before giving up on finding a free temporary name; one almost always is.
constexpr int NameAttempts = 16;

WriteFailure failure(const std::string& what, const fs::path& path, const std::string& reason) {
    return {{what + " " + path.string() + ": " + reason}, reason};
}

WriteFailure failure(const std::string& what, const fs::path& path, int error) {
    return failure(what, path, std::strerror(error));
}

// The new file is made beside the target: when the folder refuses it, the folder is the
// reason, whatever the file's own permissions say.
WriteFailure failureToCreate(const fs::path& target, int error) {
    if (error == EACCES || error == EPERM || error == EROFS) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        return failure("Cannot write", target,
                       "the folder " + folder.string() + " is read-only (" + std::strerror(error) +
                           ")");
    }
    return failure("Cannot write", target, error);
}

// Returns a name beside `path` that no other save picks: a crash can leave a temporary file
// behind, and two programs may save the same file at once.
fs::path temporaryBeside(const fs::path& path) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    fs::path name = path;
    name += suffix;
    return name;
}

// Writes the bytes to a new file beside `path` and syncs it; `mode` is the exact mode to give
// it, or UsualMode. Returns 0 with the file's name, or the error with nothing left behind.
int writeTemporary(FileCalls& calls, const fs::path& path, const std::vector<unsigned char>& bytes,
                   unsigned mode, fs::path& temporary) {
    const bool exact = mode != UsualMode;
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
        temporary = temporaryBeside(path);
        error = calls.createExclusive(temporary, exact ? PrivateMode : NewFileMode, fd);
    }
    if (error != 0) return error;
    if (exact) error = calls.setMode(fd, mode);
    if (error == 0) error = calls.writeAll(fd, bytes.data(), bytes.size());
    if (error == 0) error = calls.syncFile(fd);
    const int closeError = calls.closeFile(fd);
    if (error == 0) error = closeError;
    if (error != 0) calls.remove(temporary);
    return error;
}

// Gives the backup's name to the current target: a hard link, or a copy where links fail,
// made under a temporary name and renamed into place, so the backup too is always whole.
// Returns false when it could not; the older backup then stays.
bool keepAsBackup(FileCalls& calls, const fs::path& target, const fs::path& backup, unsigned mode) {
    fs::path link;
    int error = EEXIST;
    for (int attempt = 0; attempt < NameAttempts && error == EEXIST; ++attempt) {
        link = temporaryBeside(backup);
        error = calls.hardLink(target, link);
    }
    if (error != 0) {
        std::vector<unsigned char> previous;
        if (calls.readAll(target, previous) != 0) return false;
        if (writeTemporary(calls, backup, previous, mode, link) != 0) return false;
    }
    if (calls.rename(link, backup) != 0) {
        calls.remove(link);
        return false;
    }
    return true;
}

// Writes the new file and renames it over the target, keeping the old one as `backup` when
// there is one to keep.
Result<void, WriteFailure> writeSafely(const fs::path& target, const fs::path* backup,
                                       const std::vector<unsigned char>& bytes, FileCalls& calls) {
    unsigned oldMode = 0;
    const int modeError = calls.modeOf(target, oldMode);
    if (modeError != 0 && modeError != ENOENT)
        return failure("Cannot read the mode of", target, modeError);
    const bool replaces = modeError == 0;

    fs::path temporary;
    const unsigned mode = replaces ? oldMode : UsualMode;
    if (const int error = writeTemporary(calls, target, bytes, mode, temporary); error != 0)
        return failureToCreate(target, error);

    if (replaces && backup) keepAsBackup(calls, target, *backup, oldMode);
    if (const int error = calls.rename(temporary, target); error != 0) {
        calls.remove(temporary);
        return failure("Cannot replace", target, error);
    }
    if (const int error = calls.syncFolder(target.parent_path()); error != 0)
        return failure("Cannot make the save last: the folder cannot be synced after writing",
                       target, error);
    return {};
}

} // namespace

Result<void, WriteFailure> writeWithBackup(const fs::path& target, const fs::path& backup,
                                           const std::vector<unsigned char>& bytes) {
    return writeWithBackup(target, backup, bytes, systemFileCalls());
}

Result<void, WriteFailure> writeWithBackup(const fs::path& target, const fs::path& backup,
                                           const std::vector<unsigned char>& bytes,
                                           FileCalls& calls) {
    return writeSafely(target, &backup, bytes, calls);
}

Result<void, WriteFailure> writeReplacing(const fs::path& target,
                                          const std::vector<unsigned char>& bytes) {
    return writeReplacing(target, bytes, systemFileCalls());
}

Result<void, WriteFailure>
writeReplacing(const fs::path& target, const std::vector<unsigned char>& bytes, FileCalls& calls) {
    return writeSafely(target, nullptr, bytes, calls);
}

} // namespace sv::platform
