#pragma once

#include "file_calls.h"

#include <filesystem>
#include <vector>

namespace sv {

// Replaces the file with `bytes` so that at every instant, a crash included, `target` is a
// whole file, the old one or the new one:
//   1. the bytes go to a new temporary file in the same folder (created exclusively, never
//      through a symlink, with the mode of the file it replaces), synced to disk;
//   2. the existing target becomes `backup` (a hard link, or a copy where the file system
//      has none, put in place by a rename); when this fails the save still goes on and an
//      older backup stays;
//   3. the temporary file is renamed over the target;
//   4. when there was no target, a backup left from an older save is removed, since the
//      new file has no previous version;
//   5. the folder is synced so that the renames last.
// Throws std::runtime_error naming the file and the system's reason when the new file
// cannot be written or put in place; the target is then the old file.
void writeWithBackup(const std::filesystem::path& target, const std::filesystem::path& backup,
                     const std::vector<unsigned char>& bytes);

// The same through the given calls, so that a test can fail or stop any step.
void writeWithBackup(const std::filesystem::path& target, const std::filesystem::path& backup,
                     const std::vector<unsigned char>& bytes, FileCalls& calls);

} // namespace sv
