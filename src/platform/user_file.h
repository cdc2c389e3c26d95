#pragma once

#include "result/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sv::platform {

// Reading files whose path a user gave (a prices file, a portfolio, a Yahoo file): a folder,
// a FIFO or a device in a file's place is refused before anything is read, so that no reader
// waits for ever.

// Why a user's file could not be read. The message is a clause for the caller's sentence:
// "it does not exist", "there is no permission to read it", "it is a folder", "it is not a
// plain file (a pipe or a device)", else the system's text of the error.
struct Unreadable : Failure {
    // Nothing has the name (neither the file nor a folder on its path exists), as opposed to
    // something under the name that cannot be read.
    bool missing = false;
};

Result<std::vector<unsigned char>, Unreadable> readUserFile(const std::filesystem::path& path);
// The same into a string, for text files.
Result<std::string, Unreadable> readUserText(const std::filesystem::path& path);

// A user's file opened to be read where it lies (readSome), then closed with closeFile.
struct OpenUserFile {
    int fd = -1;
    std::uint64_t size = 0; // bytes
};
Result<OpenUserFile, Unreadable> openUserFile(const std::filesystem::path& path);

// readUserFile with the error number (see files.h), for the safe write's calls.
int readWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes);

} // namespace sv::platform
