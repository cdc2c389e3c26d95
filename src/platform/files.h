#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// The file-system calls of the programs, the same on every system. Each returns 0 on success
// or an errno value (Windows' own error codes are translated), and none throws. Descriptors
// are the C runtime's: POSIX file descriptors, or the CRT's descriptors on Windows. The error
// numbers are this layer's own: a caller outside it that acts on a failure uses the Result
// forms of file_results.h.
namespace sv::platform {

// True where files carry POSIX permission bits; on Windows the folder's access list decides.
extern const bool HasFileModes;

// Creates a new file for writing with the given permission bits (the umask applies). Fails
// with EEXIST when anything, a dangling symbolic link included, has that name.
int createExclusive(const std::filesystem::path& path, unsigned mode, int& fd);

enum class Links { Follow, Refuse };

// Opens an existing file for reading. With Links::Refuse a symbolic link is refused with
// ELOOP, and a FIFO in the file's place does not block the open.
int openForReading(const std::filesystem::path& path, Links links, int& fd);

// The error of openFileForReading for a FIFO, a socket or a device: reading one could wait
// for ever or never end. Outside the range of errno values.
inline constexpr int NotARegularFile = 0x10000;

// Opens a file a user named, to be read whole: EISDIR for a folder, NotARegularFile for
// anything else that is not a plain file. The open itself never waits on a FIFO. Others
// may read and write the file meanwhile.
int openFileForReading(const std::filesystem::path& path, int& fd);

// Reads up to `size` bytes; `got` is 0 at the end of the file.
int readSome(int fd, void* buffer, std::size_t size, std::size_t& got);
int writeAll(int fd, const void* bytes, std::size_t size);
// Waits until the file's bytes are on the disk.
int syncFile(int fd);
// Never retried: the descriptor is gone even when closing reports an error.
int closeFile(int fd);

// Sets the permission bits of an open file exactly (no umask).
int setMode(int fd, unsigned mode);
// Sets the permission bits of a file by name.
int setPathMode(const std::filesystem::path& path, unsigned mode);
// Gives the permission bits of an existing file (ENOENT when there is none).
int modeOf(const std::filesystem::path& path, unsigned& mode);

// What a program needs to know before trusting an open file with a secret.
struct FileFacts {
    bool regular = false;
    bool ownedByUser = false; // by the user this process runs as
    unsigned mode = 0;        // permission bits; meaningful only where HasFileModes
    std::uint64_t size = 0;   // bytes
};
int factsOf(int fd, FileFacts& facts);

// Gives `link` as a second name of `existing`; EEXIST when `link` is taken.
int hardLink(const std::filesystem::path& existing, const std::filesystem::path& link);
// Renames, replacing whatever has the name `to` in one step.
int renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
int removeFile(const std::filesystem::path& path);
// Makes the folder's entries (renames, links, removals) durable.
int syncFolder(const std::filesystem::path& folder);

// The running process's number, for names no other process picks at the same time.
long processId();

} // namespace sv::platform
