#pragma once

#include "result/result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sv::server {

// One file to read: a file on disk, or a member of a .zip archive read in place.
struct ImportSource {
    std::filesystem::path path;
    std::string member; // empty for a file on disk
    std::string label;  // "path" or "archive.zip:member", for messages
    std::string name;   // the file's own name, without folders
};

// What the paths hold, in reading order: a file as given; a folder's .csv, .txt and .zip
// files, recursively, in name order, hidden ones (".name") left out; an archive's .csv and .txt
// members in name order. `skipped` counts the files a folder or archive holds that are none of
// these.
struct ImportSources {
    std::vector<ImportSource> files;
    int skipped = 0;
};

// Lists the sources; a path that does not exist or cannot be read is refused, naming it.
Result<ImportSources> findImportSources(const std::vector<std::string>& paths);

// Reads sources one after the other, keeping the last archive open.
class SourceReader {
  public:
    SourceReader();
    ~SourceReader();
    SourceReader(const SourceReader&) = delete;
    SourceReader& operator=(const SourceReader&) = delete;

    // Returns the source's bytes, or why it cannot be read (naming its label).
    Result<std::string> read(const ImportSource& source);

  private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

} // namespace sv::server
