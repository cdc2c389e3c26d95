#pragma once

#include <filesystem>
#include <vector>

namespace sv {

// Writes bytes to the file in full under a temporary name in the same folder, flushed to
// disk, so that a failed write never leaves a half-written file in its place. Then the
// existing file becomes `backup` (an older backup is removed) and the temporary file takes
// the target's name. Throws std::runtime_error naming the file and the system's reason.
void writeWithBackup(const std::filesystem::path& target, const std::filesystem::path& backup,
                     const std::vector<unsigned char>& bytes);

} // namespace sv
