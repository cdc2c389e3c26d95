#include "update/secret.h"

#include "store/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
        const std::string stored = protectSecret(clear, keyFile);
        EXPECT_EQ(stored.rfind(SecretPrefix, 0), 0u);
        if (clear.size() > 3) {
            EXPECT_EQ(stored.find(clear), std::string::npos) << "stored as clear text";
        }
        EXPECT_EQ(unprotectSecret(stored, keyFile), clear);
    }
    struct stat info {};
    ASSERT_EQ(stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(SecretTest, KeepsTheKeyAndUsesAFreshNonceEachTime) {
    const std::string first = protectSecret("hunter2", keyFile);
    const auto key = readBytes(keyFile);
    const std::string second = protectSecret("hunter2", keyFile);
    EXPECT_NE(first, second);
    EXPECT_EQ(readBytes(keyFile), key) << "an existing key is never replaced";
    EXPECT_EQ(unprotectSecret(first, keyFile), "hunter2");
    EXPECT_EQ(unprotectSecret(second, keyFile), "hunter2");
}

TEST_F(SecretTest, ValueWithoutPrefixIsLegacyClearText) {
    for (const std::string legacy : {"", "hunter2", "sv1", "SV1:abc", " sv1:abc"})
        EXPECT_EQ(unprotectSecret(legacy, keyFile), legacy);
    EXPECT_FALSE(std::filesystem::exists(keyFile)) << "reading clear text makes no key";
}

TEST_F(SecretTest, DamagedValuesAndWrongKeysGiveNothing) {
    const std::string stored = protectSecret("hunter2", keyFile);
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
    for (const std::string& value : damaged)
        EXPECT_EQ(unprotectSecret(value, keyFile), std::nullopt) << value;

    EXPECT_EQ(unprotectSecret(stored, folder / "other.key"), std::nullopt) << "missing key file";
    protectSecret("x", folder / "other.key");
    EXPECT_EQ(unprotectSecret(stored, folder / "other.key"), std::nullopt) << "another user's key";
    writeBytes(folder / "short.key", std::vector<unsigned char>(31, 7));
    EXPECT_EQ(unprotectSecret(stored, folder / "short.key"), std::nullopt);
    EXPECT_THROW(protectSecret("x", folder / "short.key"), std::runtime_error)
        << "damaged key kept";
    EXPECT_EQ(readBytes(folder / "short.key").size(), 31u);
}

TEST_F(SecretTest, KeyFolderThatCannotBeMadeIsAnError) {
    writeBytes(folder / "plain-file", {1});
    EXPECT_ANY_THROW(protectSecret("x", folder / "plain-file" / "secret.key"));
}

} // namespace
} // namespace sv
