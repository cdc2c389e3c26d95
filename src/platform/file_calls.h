#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace sv::platform {

// The operating-system calls a safe save makes, one virtual function each, so that a test
// can fail or cut short any single step of a save. Every call returns 0 on success or the
// system's error number; none throws. The real calls are those of files.h.
class FileCalls {
  public:
    virtual ~FileCalls() = default;

    // Creates a new file for writing with the given permission bits (the umask applies);
    // fails with EEXIST when anything, a dangling symlink included, has that name.
    virtual int createExclusive(const std::filesystem::path& path, unsigned mode, int& fd);
    // Sets the permission bits of an open file exactly (no umask).
    virtual int setMode(int fd, unsigned mode);
    virtual int writeAll(int fd, const unsigned char* bytes, std::size_t size);
    virtual int syncFile(int fd);
    virtual int closeFile(int fd);

    // Gives the permission bits of an existing file (ENOENT when there is none).
    virtual int modeOf(const std::filesystem::path& path, unsigned& mode);
    virtual int readAll(const std::filesystem::path& path, std::vector<unsigned char>& bytes);
    virtual int hardLink(const std::filesystem::path& existing, const std::filesystem::path& link);
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual int remove(const std::filesystem::path& path);
    // Makes the folder's entries (renames, links, removals) durable.
    virtual int syncFolder(const std::filesystem::path& folder);
};

// Returns the calls that act on the real file system.
FileCalls& systemFileCalls();

} // namespace sv::platform
