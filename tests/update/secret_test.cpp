#include "update/secret.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace sv {
namespace {

using sv::testing::readBytes;
using sv::testing::TempFolder;
using sv::testing::writeBytes;

class SecretTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::filesystem::path keyFile = folder / "config" / "secret.key";
};

TEST_F(SecretTest, RoundTripsUnderTheUsersOwnKey) {
    const std::string secrets[] = {"", "hunter2", std::string("p\0ss\xA3\xFF", 6),
                                   std::string(5000, 'x')};
    for (const std::string& clear : secrets) {
        const std::string stored = protectSecret(clear, keyFile).value();
        EXPECT_EQ(stored.rfind(SecretPrefix, 0), 0u);
        if (clear.size() > 3) {
            EXPECT_EQ(stored.find(clear), std::string::npos) << "stored as clear text";
        }
        EXPECT_EQ(unprotectSecret(stored, keyFile).value(), clear);
    }
    struct stat info {};
    ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(SecretTest, KeepsTheKeyAndUsesAFreshNonceEachTime) {
    const std::string first = protectSecret("hunter2", keyFile).value();
    const auto key = readBytes(keyFile);
    const std::string second = protectSecret("hunter2", keyFile).value();
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(keyFile), key) << "an existing key is never replaced";
    EXPECT_EQ(unprotectSecret(first, keyFile).value(), "hunter2");
    EXPECT_EQ(unprotectSecret(second, keyFile).value(), "hunter2");
}

TEST_F(SecretTest, ValueWithoutPrefixIsLegacyClearText) {
    for (const std::string legacy : {"", "hunter2", "sv1", "SV1:abc", " sv1:abc"})
        EXPECT_EQ(unprotectSecret(legacy, keyFile).value(), legacy);
    EXPECT_FALSE(std::filesystem::exists(keyFile)) << "reading clear text makes no key";
}

TEST_F(SecretTest, DamagedValuesAndWrongKeysGiveNothing) {
    const std::string stored = protectSecret("hunter2", keyFile).value();
    std::string flipped = stored;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    const std::string damaged[] = {
        std::string(SecretPrefix),
        flipped,
        stored.substr(0, stored.size() - 4),
        stored + "AAAA",
        stored + "!",
        std::string(SecretPrefix) + "not base64 at all",
        std::string(SecretPrefix) + "AAAA",
    };
    for (const std::string& value : damaged) {
        const Result<std::string> opened = unprotectSecret(value, keyFile);
        EXPECT_FALSE(opened) << value;
        EXPECT_EQ(opened.error(), "The stored value is damaged or was sealed under another key.");
    }

    const Result<std::string> missing = unprotectSecret(stored, folder / "other.key");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("other.key does not exist"), std::string::npos)
        << missing.error();
    ASSERT_TRUE(protectSecret("x", folder / "other.key"));
    EXPECT_FALSE(unprotectSecret(stored, folder / "other.key")) << "another user's key";
}

// Returns the file's mode, owner and (for a regular file) bytes.
std::string snapshot(const std::filesystem::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "missing";
    const auto bytes = S_ISREG(info.st_mode) ? readBytes(path) : std::vector<unsigned char>();
    return std::to_string(info.st_mode) + ":" + std::to_string(info.st_uid) + ":" +
           std::string(bytes.begin(), bytes.end());
}

bool copyKey(const std::vector<unsigned char>& key, const std::filesystem::path& path,
             mode_t mode) {
    writeBytes(path, key);
    return chmod(path.c_str(), mode) == 0;
}

TEST_F(SecretTest, KeyFileThatIsNotTheUsersOwnPrivateFileIsRefused) {
    const std::string stored = protectSecret("hunter2", keyFile).value();
    const auto key = readBytes(keyFile);
    const std::filesystem::path other = folder / "other.key";
    const struct {
        const char* label;
        std::function<bool()> make; // makes `other`; false when this machine cannot
        const char* reason;
    } cases[] = {
        {"symbolic link to the real key",
         [&] {
             std::filesystem::create_symlink(keyFile, other);
             return true;
         },
         "it is a symbolic link"},
        {"readable by the group", [&] { return copyKey(key, other, 0640); },
         "its mode is 0640, not 0600"},
        {"readable by everyone", [&] { return copyKey(key, other, 0644); },
         "its mode is 0644, not 0600"},
        {"a folder", [&] { return std::filesystem::create_directory(other); },
         "it is not a regular file"},
        {"a FIFO", [&] { return mkfifo(other.c_str(), 0600) == 0; }, "it is not a regular file"},
        {"another user's file", // only root can give a file away
         [&] {
             return copyKey(key, other, 0600) &&
                    chown(other.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0;
         },
         "it belongs to another user"},
        {"damaged", [&] { return copyKey(std::vector<unsigned char>(31, 7), other, 0600); },
         "it holds 31 bytes, not 32 (damaged)"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(other);
        if (!c.make()) {
            std::cout << "[ SKIPPED  ] " << c.label << ": cannot be made here\n";
            continue;
        }
        const std::string before = snapshot(other);

        const Result<std::string> opened = unprotectSecret(stored, other);
        EXPECT_FALSE(opened) << c.label;
        EXPECT_EQ(opened.error(),
                  "The key file " + other.string() + " is refused: " + c.reason + ".")
            << c.label;
        const Result<std::string> sealed = protectSecret("x", other);
        EXPECT_FALSE(sealed) << c.label << ": a secret was sealed";
        EXPECT_EQ(sealed.error(), opened.error()) << c.label;
        EXPECT_EQ(snapshot(other), before) << c.label << ": the file was changed";
    }
}

// A name that is taken by something other than a key is never read as "missing": no key is
// made through a planted link, nor in place of what the system refuses.
TEST_F(SecretTest, KeyFileNameThatIsNotAFileIsRefusedAndNothingIsMade) {
    writeBytes(folder / "plain-file", {1});
    std::filesystem::create_symlink(folder / "planted.key", folder / "dangling.key");
    const struct {
        std::filesystem::path keyFile;
        std::string reason;
    } cases[] = {
        {folder / "dangling.key", "it is a symbolic link"},
        {folder / "plain-file" / "secret.key", "Not a directory"},
    };
    for (const auto& c : cases) {
        const Result<std::string> sealed = protectSecret("x", c.keyFile);
        EXPECT_FALSE(sealed) << c.keyFile;
        EXPECT_EQ(sealed.error(),
                  "The key file " + c.keyFile.string() + " is refused: " + c.reason + ".");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "planted.key")) << "a key made through a link";
    EXPECT_EQ(readBytes(folder / "plain-file"), std::vector<unsigned char>{1});
}

TEST_F(SecretTest, KeyFolderThatCannotBeMadeIsAnError) {
    writeBytes(folder / "plain-file", {1});
    const Result<std::string> sealed = protectSecret("x", folder / "plain-file" / "secret.key");
    EXPECT_FALSE(sealed);
    EXPECT_NE(sealed.error().find("plain-file"), std::string::npos) << sealed.error();
}

} // namespace
} // namespace sv
