#pragma once

#include "file_calls.h"
#include "result/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sv::platform {

// A safe write that failed: the message names the file and the reason ("Cannot write F: No
// space left on device"); `reason` is the part after the file's name, for a caller that names
// the file in its own words.
struct WriteFailure : Failure {
    std::string reason;
};

// Replaces the file with `bytes` so that at every instant, a crash included, `target` is a
// whole file, the old one or the new one:
//   1. the bytes go to a new temporary file in the same folder (created exclusively, never
//      through a symlink, with the mode of the file it replaces), synced to disk;
//   2. the existing target becomes `backup` (a hard link, or a copy where the file system
//      has none, put in place by a rename); when this fails the save still goes on and an
//      older backup stays;
//   3. the temporary file is renamed over the target;
//   4. when there was no target, a backup left from an older save stays as it is: it may be
//      the only copy of the user's earlier data;
//   5. the folder is synced so that the renames last.
// Fails naming the file and the system's reason when the new file cannot be written or put in
// place; the target is then the old file.
Result<void, WriteFailure> writeWithBackup(const std::filesystem::path& target,
                                           const std::filesystem::path& backup,
                                           const std::vector<unsigned char>& bytes);

// The same through the given calls, so that a test can fail or stop any step.
Result<void, WriteFailure> writeWithBackup(const std::filesystem::path& target,
                                           const std::filesystem::path& backup,
                                           const std::vector<unsigned char>& bytes,
                                           FileCalls& calls);

// Replaces or creates the file with `bytes` as writeWithBackup does (steps 1, 3 and 5), keeping
// no backup: for files the user names as an output (an export, a picture), which must be the
// old file or the whole new one, never a cut-short one. Fails as writeWithBackup.
Result<void, WriteFailure> writeReplacing(const std::filesystem::path& target,
                                          const std::vector<unsigned char>& bytes);

// The same through the given calls.
Result<void, WriteFailure> writeReplacing(const std::filesystem::path& target,
                                          const std::vector<unsigned char>& bytes,
                                          FileCalls& calls);

} // namespace sv::platform
