// The POSIX side of the file calls: what a safe save and the key file rely on.
#include "platform/files.h"
#include "platform/terminal.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sv::platform {
namespace {

using sv::testing::TempFolder;
namespace fs = std::filesystem;

// Reads through a buffer of four bytes on purpose, so that longer files need several calls: the
// ten bytes of "price rows" arrive as 4, 4 and 2, and a final 0 ends the loop. The count starts at
// 1 only to enter the loop.
std::string readWhole(const fs::path& path, Links links) {
    int fd = -1;
    EXPECT_EQ(openForReading(path, links, fd), 0);
    std::string text;
    char buffer[4];
    for (std::size_t got = 1; got > 0;) {
        EXPECT_EQ(readSome(fd, buffer, sizeof buffer, got), 0);
        text.append(buffer, got);
    }
    EXPECT_EQ(closeFile(fd), 0);
    return text;
}

// A way to occupy a name before the call under test. The folder is passed as well, for cases that
// need a link target beside the name; the lambdas capture nothing, so they convert to a plain
// function pointer.
struct TakenName {
    const char* what;
    void (*make)(const TempFolder&, const fs::path& name);
};

TEST(PlatformFiles, CreateExclusiveRefusesEveryTakenName) {
    const TakenName cases[] = {
        {"a file",
         [](const TempFolder&, const fs::path& name) { sv::testing::writeBytes(name, {'x'}); }},
        {"a symlink to a file",
         [](const TempFolder& folder, const fs::path& name) {
             sv::testing::writeBytes(folder / "target", {'x'});
             fs::create_symlink(folder / "target", name);
         }},
        {"a dangling symlink",
         [](const TempFolder& folder, const fs::path& name) {
             fs::create_symlink(folder / "nowhere", name);
         }},
        {"a folder", [](const TempFolder&, const fs::path& name) { fs::create_directory(name); }},
    };
    for (const TakenName& taken : cases) {
        SCOPED_TRACE(taken.what);
        // A new folder for each case, so a target left by one cannot affect the checks of another.
        const TempFolder folder;
        const fs::path name = folder / "new.dat";
        taken.make(folder, name);
        int fd = -1;
        EXPECT_EQ(createExclusive(name, 0600, fd), EEXIST);
        // Nothing was written through the link either.
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
        // Only the case with a link to a file makes this target; for the others the test is false
        // and the content check is skipped.
        if (fs::is_regular_file(folder / "target")) {
            EXPECT_EQ(sv::testing::readBytes(folder / "target"), std::vector<unsigned char>{'x'});
        }
    }
}

TEST(PlatformFiles, CreatesWritesSyncsAndSetsTheExactMode) {
    const TempFolder folder;
    const fs::path name = folder / "new.dat";
    // The umask belongs to the whole process, so it is changed only around the creation. Of the
    // requested 0666 it leaves 0600, as 077 removes all rights of group and others.
    const mode_t oldMask = ::umask(077);
    int fd = -1;
    ASSERT_EQ(createExclusive(name, 0666, fd), 0);
    ::umask(oldMask);
    unsigned mode = 0;
    ASSERT_EQ(modeOf(name, mode), 0);
    EXPECT_EQ(mode, 0600u) << "the umask narrows a new file";
    // Setting the mode on an open file is not narrowed by the umask, so the result must be exactly
    // 0644.
    ASSERT_EQ(setMode(fd, 0644), 0);
    ASSERT_EQ(writeAll(fd, "price rows", 10), 0);
    ASSERT_EQ(syncFile(fd), 0);
    FileFacts facts;
    ASSERT_EQ(factsOf(fd, facts), 0);
    EXPECT_TRUE(facts.regular);
    EXPECT_TRUE(facts.ownedByUser);
    EXPECT_EQ(facts.mode, 0644u);
    EXPECT_EQ(facts.size, 10u);
    ASSERT_EQ(closeFile(fd), 0);
    EXPECT_EQ(readWhole(name, Links::Follow), "price rows");
    ASSERT_EQ(setPathMode(name, 0600), 0);
    ASSERT_EQ(modeOf(name, mode), 0);
    EXPECT_EQ(mode, 0600u);
    EXPECT_TRUE(HasFileModes);
}

TEST(PlatformFiles, ReadingWithoutLinksRefusesALinkAndDoesNotWaitOnAFifo) {
    const TempFolder folder;
    sv::testing::writeBytes(folder / "key", {'k', 'e', 'y'});
    fs::create_symlink(folder / "key", folder / "link");
    // Opening a fifo for reading normally waits for a writer. None ever comes here, so an open
    // that waited would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    int fd = -1;
    // The same link is refused here and followed in the next line, so the difference comes from
    // the Links argument alone.
    EXPECT_EQ(openForReading(folder / "link", Links::Refuse, fd), ELOOP);
    EXPECT_EQ(readWhole(folder / "link", Links::Follow), "key");
    EXPECT_EQ(readWhole(folder / "key", Links::Refuse), "key");
    EXPECT_EQ(openForReading(folder / "missing", Links::Refuse, fd), ENOENT);

    // Returns at once; the facts then show it is no file to trust.
    ASSERT_EQ(openForReading(folder / "fifo", Links::Refuse, fd), 0);
    FileFacts facts;
    ASSERT_EQ(factsOf(fd, facts), 0);
    EXPECT_FALSE(facts.regular);
    closeFile(fd);
}

TEST(PlatformFiles, LinksRenamesAndRemovals) {
    const TempFolder folder;
    sv::testing::writeBytes(folder / "stockvane.dat", {'n', 'e', 'w'});
    sv::testing::writeBytes(folder / "stockvane.bak", {'o', 'l', 'd'});

    // A hard link never replaces a name, so a backup that already exists has to be replaced by the
    // rename further down.
    EXPECT_EQ(hardLink(folder / "stockvane.dat", folder / "stockvane.bak"), EEXIST);
    ASSERT_EQ(hardLink(folder / "stockvane.dat", folder / "second"), 0);
    EXPECT_EQ(fs::hard_link_count(folder / "stockvane.dat"), 2u);

    // The link is made under a spare name and then renamed over the old backup, so stockvane.dat
    // keeps its name throughout. The backup must be a different file beforehand: POSIX rename does
    // nothing when both names already lead to the same file.
    ASSERT_EQ(renameReplacing(folder / "second", folder / "stockvane.bak"), 0);
    EXPECT_FALSE(fs::exists(folder / "second"));
    EXPECT_EQ(sv::testing::readBytes(folder / "stockvane.bak"),
              (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_EQ(renameReplacing(folder / "missing", folder / "stockvane.bak"), ENOENT);

    ASSERT_EQ(removeFile(folder / "stockvane.bak"), 0);
    EXPECT_EQ(removeFile(folder / "stockvane.bak"), ENOENT);
    // The count was 2 while the backup shared the file; removing that name takes away one link and
    // leaves the data under the other.
    EXPECT_EQ(fs::hard_link_count(folder / "stockvane.dat"), 1u);
}

TEST(PlatformFiles, SyncsAFolderAndReportsAMissingOne) {
    const TempFolder folder;
    sv::testing::writeBytes(folder / "stockvane.dat", {'x'});
    EXPECT_EQ(syncFolder(folder.path()), 0);
    EXPECT_EQ(syncFolder(folder / "missing"), ENOENT);
    // A regular file is refused with an error of its own, so it cannot be mistaken for a folder
    // that is missing.
    EXPECT_EQ(syncFolder(folder / "stockvane.dat"), ENOTDIR);
    EXPECT_EQ(syncFolder(fs::path()), 0) << "an empty folder is the working folder";
}

TEST(PlatformFiles, ProcessIdAndTerminal) {
    EXPECT_EQ(processId(), static_cast<long>(::getpid()));
    const TempFolder folder;
    std::FILE* file = std::fopen((folder / "out.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    // A stream on a regular file gives the same answer wherever the tests run, unlike stdout,
    // which may or may not be a terminal.
    EXPECT_FALSE(isTerminal(file));
    std::fclose(file);
}

} // namespace
} // namespace sv::platform
