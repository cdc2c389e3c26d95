#pragma once

#include "files.h"
#include "result/result.h"

#include <cstddef>
#include <filesystem>

// The calls of files.h that a caller outside the platform layer acts on, failing with a
// Result instead of an error number, so that no errno value or Windows error code leaves this
// layer. Descriptors are those of files.h (closed with closeFile).
namespace sv::platform {

// A file call that failed. The message is the system's text of the error ("Permission
// denied"); `cause` says what a caller may act on.
struct FileFailure : Failure {
    enum class Cause {
        Other,
        Missing,      // nothing has the name
        SymbolicLink, // the name is a symbolic link, which the call refuses
        NameTaken,    // something, a dangling symbolic link included, has the name already
    };
    Cause cause = Cause::Other;
};

// Opens an existing file for reading, never through a symbolic link (fails with SymbolicLink)
// and without waiting on a FIFO in the file's place; Missing when nothing has the name.
Result<int, FileFailure> openRefusingLinks(const std::filesystem::path& path);

// Creates a new file for writing with the given permission bits (the umask applies); fails
// with NameTaken when anything has that name, so nothing is written through a planted link.
Result<int, FileFailure> createNewFile(const std::filesystem::path& path, unsigned mode);

Result<FileFacts, FileFailure> factsOfFile(int fd);

// Reads up to `size` bytes and gives how many; 0 at the end of the file.
Result<std::size_t, FileFailure> readFromFile(int fd, void* buffer, std::size_t size);
Result<void, FileFailure> writeToFile(int fd, const void* bytes, std::size_t size);
// Waits until the file's bytes are on the disk.
Result<void, FileFailure> syncToDisk(int fd);

// Gives `link` as a second name of `existing`; NameTaken when `link` is taken.
Result<void, FileFailure> linkFile(const std::filesystem::path& existing,
                                   const std::filesystem::path& link);

} // namespace sv::platform
