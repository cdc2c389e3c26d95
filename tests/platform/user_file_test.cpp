// Reading a file a user named: the reason a caller words its message with, and whether the
// file is missing or something under its name cannot be read.
#include "platform/user_file.h"

#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>

namespace sv::platform {
namespace {

using sv::testing::TempFolder;
using sv::testing::writeBytes;
namespace fs = std::filesystem;

// Each case makes its entry in a fresh folder and goes through all three ways of reading, which
// have to agree on the reason and on whether the file is missing.
TEST(UserFile, UnreadableFileGivesTheReasonAndWhetherItIsMissing) {
    const struct {
        const char* label;
        // A function and not a path, because the folder it builds in exists only once the loop
        // reaches the case.
        std::function<fs::path(const TempFolder&)> make;
        std::string reason;
        bool missing;
    } cases[] = {
        {"nothing under the name", [](const TempFolder& f) { return f / "none.dat"; },
         "it does not exist", true},
        {"a missing folder on the path",
         [](const TempFolder& f) { return f / "no-folder" / "p.dat"; }, "it does not exist", true},
        {"a file where the path has a folder",
         [](const TempFolder& f) {
             // The system reports a path that runs through a plain file as ENOTDIR, not ENOENT,
             // yet the user is to be told the same thing: there is no such file.
             writeBytes(f / "plain", {1});
             return f / "plain" / "p.dat";
         },
         "it does not exist", true},
        {"a folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "folder.dat");
             return f / "folder.dat";
         },
         "it is a folder", false},
        {"a FIFO",
         [](const TempFolder& f) {
             // Opening a FIFO for reading normally waits for a writer, so a reader that did not
             // guard against it would hang here.
             EXPECT_EQ(::mkfifo((f / "pipe.dat").c_str(), 0600), 0);
             return f / "pipe.dat";
         },
         "it is not a plain file (a pipe or a device)", false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path path = c.make(folder);
        const auto bytes = readUserFile(path);
        ASSERT_FALSE(bytes) << c.label;
        EXPECT_EQ(bytes.error(), c.reason) << c.label;
        EXPECT_EQ(bytes.failure().missing, c.missing) << c.label;
        const auto text = readUserText(path);
        EXPECT_EQ(text.error(), c.reason) << c.label;
        EXPECT_EQ(text.failure().missing, c.missing) << c.label;
        const auto open = openUserFile(path);
        EXPECT_EQ(open.error(), c.reason) << c.label;
        EXPECT_EQ(open.failure().missing, c.missing) << c.label;
    }
}

TEST(UserFile, PlainFileIsReadWhole) {
    TempFolder folder;
    // Multiplying by 7 runs through all 256 byte values before repeating, zero included, so a read
    // that stopped at a zero byte or changed line ends would show.
    std::vector<unsigned char> written(200000);
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<unsigned char>(i * 7);
    writeBytes(folder / "big.dat", written);
    EXPECT_EQ(readUserFile(folder / "big.dat").value(), written);
    EXPECT_EQ(readUserText(folder / "big.dat").value(),
              std::string(written.begin(), written.end()));
    const auto open = openUserFile(folder / "big.dat");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->size, written.size());
    // The descriptor belongs to the caller, who has to close it.
    EXPECT_EQ(closeFile(open->fd), 0);
}

} // namespace
} // namespace sv::platform
