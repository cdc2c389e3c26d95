// The file calls that fail with a Result: the system's text as the message, and the causes a
// caller acts on (the key file creates a key only when it is missing, refuses a link, lets a
// taken name stand).
#include "platform/file_results.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace sv::platform {
namespace {

using Cause = FileFailure::Cause;
using sv::testing::TempFolder;
namespace fs = std::filesystem;

TEST(PlatformFileResults, OpeningRefusingLinksSaysWhyItFails) {
    const TempFolder folder;
    sv::testing::writeBytes(folder / "key", {'k', 'e', 'y'});
    fs::create_symlink(folder / "key", folder / "link");
    // This link points to nothing, yet it must be reported as a link and not as missing: a caller
    // that creates a missing file would otherwise act on it.
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    const struct {
        const char* name;
        Cause cause;
        int error;
    } cases[] = {
        {"missing", Cause::Missing, ENOENT},
        {"link", Cause::SymbolicLink, ELOOP},
        {"dangling", Cause::SymbolicLink, ELOOP},
        // A file where a folder should be is not "missing": nothing may be created for it.
        {"key/inside", Cause::Other, ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<int, FileFailure> opened = openRefusingLinks(folder.path() / c.name);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.failure().cause, c.cause);
        // The message has to be the system's own text for the expected errno, which also tells
        // apart failures that share the cause Other.
        EXPECT_EQ(opened.error(), std::strerror(c.error));
    }

    const Result<int, FileFailure> opened = openRefusingLinks(folder / "key");
    ASSERT_TRUE(opened) << opened.error();
    // Larger than the three bytes in the file, so one read takes them all and the next returns 0,
    // which is a success and marks the end.
    char bytes[8];
    const Result<std::size_t, FileFailure> read = readFromFile(*opened, bytes, sizeof bytes);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(std::string(bytes, *read), "key");
    EXPECT_EQ(readFromFile(*opened, bytes, sizeof bytes).value(), 0u) << "the end of the file";
    // The descriptor is valid but not open for writing, and the system reports that with the same
    // EBADF as for a closed one.
    const Result<void, FileFailure> written = writeToFile(*opened, "x", 1);
    EXPECT_FALSE(written) << "opened for reading only";
    EXPECT_EQ(written.failure().cause, Cause::Other);
    EXPECT_EQ(written.error(), std::strerror(EBADF));
    // The result holds a plain int, so the descriptor stays open until it is closed here.
    closeFile(*opened);
}

TEST(PlatformFileResults, CreatingAndLinkingSayWhenTheNameIsTaken) {
    const TempFolder folder;
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    // Exclusive creation counts the link itself as the taken name, even though its target does not
    // exist.
    const Result<int, FileFailure> taken = createNewFile(folder / "dangling", 0600);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.failure().cause, Cause::NameTaken);
    EXPECT_EQ(taken.error(), std::strerror(EEXIST));
    EXPECT_FALSE(fs::exists(folder / "nowhere")) << "created through the link";

    // Here the folder is absent, not the file, and the cause is Missing just as for an absent
    // file.
    const Result<int, FileFailure> noFolder = createNewFile(folder / "none" / "new", 0600);
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.failure().cause, Cause::Missing);

    const Result<int, FileFailure> created = createNewFile(folder / "new", 0600);
    ASSERT_TRUE(created) << created.error();
    ASSERT_TRUE(writeToFile(*created, "key", 3));
    ASSERT_TRUE(syncToDisk(*created));
    // The facts come from the open descriptor after the write, so the size is already the three
    // bytes written.
    const Result<FileFacts, FileFailure> facts = factsOfFile(*created);
    ASSERT_TRUE(facts) << facts.error();
    EXPECT_TRUE(facts->regular);
    EXPECT_TRUE(facts->ownedByUser);
    EXPECT_EQ(facts->mode, 0600u);
    EXPECT_EQ(facts->size, 3u);
    closeFile(*created);

    // The first link succeeds and the same call then fails, which shows that linking does not
    // replace an existing name. A missing source gives a different cause from a taken target, as
    // the last check shows.
    ASSERT_TRUE(linkFile(folder / "new", folder / "second"));
    const Result<void, FileFailure> linked = linkFile(folder / "new", folder / "second");
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.failure().cause, Cause::NameTaken);
    EXPECT_EQ(linked.error(), std::strerror(EEXIST));
    EXPECT_EQ(linkFile(folder / "missing", folder / "third").failure().cause, Cause::Missing);
}

TEST(PlatformFileResults, AClosedDescriptorFailsWithTheSystemsText) {
    // No open file can have the descriptor -1, so the system answers EBADF without the test having
    // to close a real one, whose number might be used again.
    const Result<FileFacts, FileFailure> facts = factsOfFile(-1);
    ASSERT_FALSE(facts);
    EXPECT_EQ(facts.failure().cause, Cause::Other);
    EXPECT_EQ(facts.error(), std::strerror(EBADF));
    EXPECT_EQ(syncToDisk(-1).error(), std::strerror(EBADF));
    // Zero bytes are asked for, so the null buffer is not written to and the bad descriptor is
    // what gets reported.
    EXPECT_EQ(readFromFile(-1, nullptr, 0).error(), std::strerror(EBADF));
}

} // namespace
} // namespace sv::platform
