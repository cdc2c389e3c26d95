#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sv {

// Reading files whose path a user gave (a prices file, a portfolio, a Yahoo file): a folder,
// a FIFO or a device in a file's place is refused before anything is read, so that no reader
// waits for ever.

// Reads the whole file into `bytes`. Returns 0 or the error: an errno value, or
// platform::NotARegularFile.
int readUserFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes);
int readUserFile(const std::filesystem::path& path, std::string& bytes);

// Why a file could not be read, as a clause for a message: "it does not exist", "there is
// no permission to read it", "it is a folder", "it is not a plain file (a pipe or a device)",
// else the system's text of the error.
std::string unreadableReason(int error);

} // namespace sv
