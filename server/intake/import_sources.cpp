/*
 * Turns the paths a user gives into one ordered list of price files, and later reads a listed file
 * into memory. A folder is walked recursively, a .zip file is opened to list its members, and
 * everything found is appended to one shared ImportSources; the first failure ends the listing.
 * Listing closes an archive again, so a source carries just its path and member name. SourceReader
 * then opens the archive anew and holds it until a source from a different archive is asked for,
 * so a run of members from one archive costs one opening.
 */
#include "import_sources.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace sv::server {

namespace fs = std::filesystem;

namespace {

// The dot is part of the result and the last dot decides: "LLOY.L.CSV" gives ".csv", and a name
// without a dot gives "".
std::string lowerExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isPriceFileName(const std::string& name) {
    const std::string extension = lowerExtension(name);
    return extension == ".csv" || extension == ".txt";
}

// Members carry their folders with '/' between them: "2019/LLOY.csv" gives "LLOY.csv".
std::string baseName(const std::string& member) {
    const auto slash = member.rfind('/');
    return slash == std::string::npos ? member : member.substr(slash + 1);
}

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
// An open archive, closed when dropped.
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

// When zip_open fails there is no handle to ask, so the text is built from the bare error code. It
// is copied into the message before zip_error_fini releases it.
Result<ZipHandle> openArchive(const fs::path& path) {
    int error = 0;
    ZipHandle zip(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (zip) return zip;
    zip_error_t why;
    zip_error_init_with_code(&why, error);
    const std::string message =
        path.string() + ": cannot read the archive: " + zip_error_strerror(&why);
    zip_error_fini(&why);
    return Failure{message};
}

Result<void> addArchive(const fs::path& path, ImportSources& sources) {
    const Result<ZipHandle> archive = openArchive(path);
    if (!archive) return archive.failure();
    std::vector<std::string> members;
    const zip_int64_t count = zip_get_num_entries(archive->get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive->get(), static_cast<zip_uint64_t>(i), 0);
        // A name ending in '/' is a folder entry, so it is neither listed nor counted as skipped.
        if (!name || std::string(name).ends_with('/')) continue;
        if (isPriceFileName(name))
            members.emplace_back(name);
        else
            ++sources.skipped;
    }
    // Members come in the order they were stored; sorting makes the reading order depend on their
    // names alone.
    std::sort(members.begin(), members.end());
    for (const std::string& member : members)
        sources.files.push_back({path, member, path.string() + ":" + member, baseName(member)});
    return {};
}

// Applies no name filter: a file the user gives directly is taken whatever its extension, while
// addFolder filters names before it calls this.
Result<void> addFile(const fs::path& path, ImportSources& sources) {
    if (lowerExtension(path.filename().string()) == ".zip") return addArchive(path, sources);
    sources.files.push_back({path, {}, path.string(), path.filename().string()});
    return {};
}

Result<void> addFolder(const fs::path& folder, ImportSources& sources) {
    std::vector<fs::path> entries;
    std::error_code error;
    // Opening the folder and stepping through it both report through `error`, which ends the loop;
    // the test after the loop tells a failure from the folder's end.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error) return Failure{folder.string() + ": cannot read the folder: " + error.message()};
    // Directory iteration has no defined order, so the entries are sorted to list the same folder
    // the same way again.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().string();
        if (name.starts_with('.')) continue; // hidden: a version control's or a system's own
        Result<void> added;
        if (fs::is_directory(entry))
            added = addFolder(entry, sources);
        else if (!fs::is_regular_file(entry))
            ++sources.skipped;
        else if (isPriceFileName(name) || lowerExtension(name) == ".zip")
            added = addFile(entry, sources);
        else
            ++sources.skipped;
        if (!added) return added;
    }
    return {};
}

} // namespace

Result<ImportSources> findImportSources(const std::vector<std::string>& paths) {
    ImportSources sources;
    for (const std::string& text : paths) {
        const fs::path path(text);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        Result<void> added;
        if (fs::is_directory(status))
            added = addFolder(path, sources);
        else if (fs::is_regular_file(status))
            added = addFile(path, sources);
        else if (fs::exists(status))
            return Failure{text + ": not a file or a folder"};
        else
            return Failure{text + ": no such file or folder"};
        if (!added) return added.failure();
    }
    return sources;
}

struct SourceReader::Archive {
    fs::path path;
    ZipHandle handle;
};

// Defined here, where Archive is complete, because the unique_ptr member cannot destroy an
// incomplete type.
SourceReader::SourceReader() = default;
SourceReader::~SourceReader() = default;

Result<std::string> SourceReader::read(const ImportSource& source) {
    if (source.member.empty()) {
        std::ifstream in(source.path, std::ios::binary);
        std::string bytes;
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) return Failure{source.label + ": cannot read the file"};
        return bytes;
    }
    if (!archive_ || archive_->path != source.path) {
        Result<ZipHandle> opened = openArchive(source.path);
        if (!opened) return opened.failure();
        // Replaced only after the new archive has opened, so a failed opening leaves the earlier
        // one in place.
        archive_ = std::make_unique<Archive>(Archive{source.path, std::move(*opened)});
    }
    zip_t* zip = archive_->handle.get();
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    std::string bytes;
    // The size must be known before the member is opened, because the buffer is sized from it. A
    // short read falls through to the failure below.
    if (zip_stat(zip, source.member.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        (file = zip_fopen(zip, source.member.c_str(), 0))) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (got == static_cast<zip_int64_t>(stat.size)) return bytes;
    }
    return Failure{source.label + ": cannot read the archive member: " + zip_strerror(zip)};
}

} // namespace sv::server
