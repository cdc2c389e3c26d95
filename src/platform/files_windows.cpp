/*
 * Implements files.h on Windows, through the C runtime where that suffices and through Win32 calls
 * for links, device checks, ownership and flushing. The error source must match the call that
 * failed: lastCrtError() after a runtime call, lastWindowsError() after a Win32 one. Opens that
 * begin with a Win32 handle wrap it in a runtime descriptor, so callers use closeFile() in either
 * case. Permission bits are not stored here: setting them succeeds without effect, and factsOf()
 * makes them up from the read-only attribute.
 */
#include "files.h"
#include "windows_error.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the other Windows headers need its types.
#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace sv::platform {

namespace {

int lastCrtError() {
    // Zero would read as success, so a failure without an errno value becomes EIO.
    return errno != 0 ? errno : EIO;
}

// The CRT takes at most INT_MAX bytes a call.
unsigned chunk(std::size_t size) {
    // A larger request is cut, not refused: 3000000000 bytes become 2147483647. writeAll() loops
    // for the rest, and readSome() reports the smaller count.
    return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
}

HANDLE handleOf(int fd) {
    // The descriptor still owns this handle, so it must not be closed on its own.
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// True when the file behind the handle belongs to the user this process runs as.
bool ownedByProcessUser(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // `owner` points into this block, which must therefore live until EqualSid has run.
    const std::unique_ptr<void, decltype(&LocalFree)> freed(descriptor, &LocalFree);
    HANDLE token = nullptr;
    // A step that fails answers false, so a file whose owner cannot be established counts as
    // someone else's.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    // Called without a buffer to learn the size, since a SID varies in length. This call is
    // expected to fail, and size stays 0 if it gives none.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool known =
        size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    // Closed before the result is judged, so both outcomes release the token.
    CloseHandle(token);
    if (!known) return false;
    // The SID it refers to lies in `buffer`, which must outlive the comparison.
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    return EqualSid(owner, user->User.Sid) != FALSE;
}

} // namespace

const bool HasFileModes = false;

// The requested mode is ignored; the two _S_ bits only keep the new file from being marked
// read-only. _O_BINARY stops the runtime from turning each "\n" into "\r\n", and _O_NOINHERIT
// keeps the descriptor from child processes.
int createExclusive(const std::filesystem::path& path, unsigned, int& fd) {
    // CREATE_NEW underneath: refused when the name exists, a symbolic link included.
    fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
    return fd < 0 ? lastCrtError() : 0;
}

int openForReading(const std::filesystem::path& path, Links links, int& fd) {
    if (links == Links::Follow) {
        fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
        return fd < 0 ? lastCrtError() : 0;
    }
    // Opens the link itself rather than its target, then refuses it.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // This return and the next two leave fd as the caller had it, so it means something only when
    // the status is 0.
    if (file == INVALID_HANDLE_VALUE) return lastWindowsError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        // Saved first, because CloseHandle may replace the thread's last error.
        const int error = lastWindowsError();
        CloseHandle(file);
        return error;
    }
    // The attribute marks other reparse points as well, such as junctions, and these are refused
    // with the same ELOOP.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        CloseHandle(file);
        return ELOOP;
    }
    // On success the descriptor takes over the handle and _close closes both; only on failure is
    // the handle still ours to close.
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        const int error = lastCrtError();
        CloseHandle(file);
        return error;
    }
    return 0;
}

int openFileForReading(const std::filesystem::path& path, int& fd) {
    // CreateFileW opened this way refuses a folder with a plain access error, so folders are told
    // apart first. When the lookup itself fails, the open below supplies the reason.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return EISDIR;
    // FILE_SHARE_DELETE also lets others rename or delete the file while it is open here.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lastWindowsError();
    // A named pipe or a device (CON, COM1) could keep the reader waiting for ever.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return NotARegularFile;
    }
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        const int error = lastCrtError();
        CloseHandle(file);
        return error;
    }
    return 0;
}

int readSome(int fd, void* buffer, std::size_t size, std::size_t& got) {
    const int n = _read(fd, buffer, chunk(size));
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? lastCrtError() : 0;
}

int writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        // _write returns an int, and the cut made by chunk() keeps the count within its range.
        const int n = _write(fd, next, chunk(size));
        if (n < 0) return lastCrtError();
        // Nothing was taken although bytes remain; without this return the loop might never end.
        if (n == 0) return EIO;
        next += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int syncFile(int fd) {
    const HANDLE file = handleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return EBADF;
    // FlushFileBuffers needs write access, so this suits descriptors from createExclusive(), not
    // those opened for reading.
    return FlushFileBuffers(file) ? 0 : lastWindowsError();
}

int closeFile(int fd) {
    return _close(fd) == 0 ? 0 : lastCrtError();
}

// Windows files have no permission bits: the access list inherited from the folder applies.
int setMode(int, unsigned) {
    return 0;
}

// Windows files have no permission bits: the access list inherited from the folder applies.
int setPathMode(const std::filesystem::path&, unsigned) {
    return 0;
}

int modeOf(const std::filesystem::path& path, unsigned& mode) {
    struct _stat64 info {};
    if (_wstat64(path.c_str(), &info) != 0) return lastCrtError();
    // Drops the file type: 0100666 becomes 0666.
    mode = static_cast<unsigned>(info.st_mode) & 0777;
    return 0;
}

int factsOf(int fd, FileFacts& facts) {
    const HANDLE file = handleOf(fd);
    if (file == INVALID_HANDLE_VALUE) return EBADF;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        // A pipe or console is an answer, not an error: the defaults say that it is neither
        // regular nor owned by the user.
        facts = FileFacts{};
        return 0;
    }
    if (!GetFileInformationByHandle(file, &info)) return lastWindowsError();
    facts.regular =
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    facts.ownedByUser = ownedByProcessUser(file);
    // Stands in for real bits: 0444 for a read-only file and 0666 otherwise, whatever the access
    // list says.
    facts.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    facts.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return 0;
}

int hardLink(const std::filesystem::path& existing, const std::filesystem::path& link) {
    // CreateHardLinkW takes the new name first, the reverse of this function's order.
    return CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) ? 0 : lastWindowsError();
}

int renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING a taken name would fail the move. Copying is not allowed
    // by the flags, so a move to another volume fails too.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastWindowsError();
}

int removeFile(const std::filesystem::path& path) {
    return DeleteFileW(path.c_str()) ? 0 : lastWindowsError();
}

// Windows cannot flush a folder; MOVEFILE_WRITE_THROUGH already waited for each rename.
int syncFolder(const std::filesystem::path&) {
    return 0;
}

long processId() {
    // A long is 32 bits wide on Windows, like the id, so different processes keep different
    // numbers.
    return static_cast<long>(GetCurrentProcessId());
}

} // namespace sv::platform
