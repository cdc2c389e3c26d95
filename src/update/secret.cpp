/*
 * Seals a short secret into printable text under a key kept in a file, and opens it again.
 * protectSecret gets the key through readKey, has createKeyFile make one if the file is absent,
 * then encrypts under a fresh random nonce. unprotectSecret undoes this but never creates a key.
 * After the prefix, the base64 text holds nonce, authentication tag and ciphertext in that order,
 * and both functions must agree on that layout. Both also run initialiseSodium before their first
 * libsodium call.
 */
#include "secret.h"

#include "platform/file_results.h"
#include "platform/files.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace sv {

namespace {

// Characters of the shortest protected value: the base64 of a nonce and a tag.
constexpr std::size_t ShortestSealedText =
    sodium_base64_ENCODED_LEN(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES,
                              sodium_base64_VARIANT_ORIGINAL) -
    1;

// Wiped when it goes out of scope.
struct Key {
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
    // sodium_memzero is used because a compiler may drop a plain memset on memory that is about to
    // die.
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The static local runs sodium_init once per process, even with several threads calling, and later
// calls only test the stored result. sodium_init returns 1 when the library is already
// initialised, so only a negative value counts as failure.
void initialiseSodium() {
    static const int result = sodium_init();
    if (result < 0) throw std::runtime_error("libsodium cannot be initialised");
}

Failure keyFileError(const std::string& what, const std::filesystem::path& keyFile,
                     const platform::FileFailure& failure) {
    return Failure{what + " " + keyFile.string() + ": " + failure.message};
}

// Missing is kept apart from Refused because only an absent file may lead to a new key. A refused
// file is reported and left in place.
enum class KeyRead { Read, Missing, Refused };

std::string refusal(const std::filesystem::path& keyFile, const std::string& why) {
    return "The key file " + keyFile.string() + " is refused: " + why + ".";
}

// Returns why an open key file is not one to trust, or an empty string.
std::string untrusted(int fd, const std::filesystem::path& keyFile, std::size_t keySize) {
    // The facts come from the open descriptor, not from the path, so the file examined is the one
    // whose bytes are read, even if the name is pointed elsewhere meanwhile.
    const Result<platform::FileFacts, platform::FileFailure> known = platform::factsOfFile(fd);
    if (!known) return refusal(keyFile, known.error());
    const platform::FileFacts& facts = *known;
    if (!facts.regular) return refusal(keyFile, "it is not a regular file");
    if (!facts.ownedByUser) return refusal(keyFile, "it belongs to another user");
    if (platform::HasFileModes && facts.mode != 0600) {
        char mode[8];
        // Prints the mode in octal with leading zeros, as chmod takes it: a file open to other
        // readers gives "its mode is 0644, not 0600".
        std::snprintf(mode, sizeof mode, "%04o", facts.mode);
        return refusal(keyFile, std::string("its mode is ") + mode + ", not 0600");
    }
    // The size must match exactly: a 31-byte file is refused as "it holds 31 bytes, not 32
    // (damaged)", and a longer one is not cut down to a key.
    if (facts.size != keySize)
        return refusal(keyFile, "it holds " + std::to_string(facts.size) + " bytes, not " +
                                    std::to_string(keySize) + " (damaged)");
    return {};
}

// Reads the key from the key file, never through a symbolic link; says why when it cannot.
KeyRead readKey(const std::filesystem::path& keyFile, Key& key, std::string& error) {
    using Cause = platform::FileFailure::Cause;
    const Result<int, platform::FileFailure> opened = platform::openRefusingLinks(keyFile);
    if (!opened) {
        const Cause cause = opened.failure().cause;
        if (cause == Cause::Missing) {
            error = "The key file " + keyFile.string() + " does not exist.";
            return KeyRead::Missing;
        }
        error = refusal(keyFile,
                        cause == Cause::SymbolicLink ? "it is a symbolic link" : opened.error());
        return KeyRead::Refused;
    }
    const int fd = *opened;
    error = untrusted(fd, keyFile, key.bytes.size());
    std::size_t got = 0;
    // A read may bring fewer bytes than asked, so got moves on until the key is full, for example
    // 20 bytes and then 12. A read of 0 means the file ended early. The test on error also skips
    // the loop when untrusted has already refused the file.
    while (error.empty() && got < key.bytes.size()) {
        const Result<std::size_t, platform::FileFailure> read =
            platform::readFromFile(fd, key.bytes.data() + got, key.bytes.size() - got);
        if (!read || *read == 0)
            error = refusal(keyFile, "it cannot be read whole");
        else
            got += *read;
    }
    // Refused, failed and complete reads all come through here, so the descriptor is closed once
    // on each path.
    platform::closeFile(fd);
    return error.empty() ? KeyRead::Read : KeyRead::Refused;
}

// Makes a new key file: written whole under a temporary name (mode 0600, created
// exclusively), then linked into place, so that another process never reads half a key and
// a key that exists already is never replaced.
Result<void> createKeyFile(const std::filesystem::path& keyFile) {
    try {
        // A folder that exists already is no error here; an exception from the filesystem library
        // becomes a Failure like the other errors.
        std::filesystem::create_directories(keyFile.parent_path());
    } catch (const std::filesystem::filesystem_error& error) {
        return Failure{error.what()};
    }
    std::filesystem::path temporary = keyFile;
    // The process id keeps two processes that create the key at the same time from writing to one
    // temporary file.
    temporary += ".new-" + std::to_string(platform::processId());
    // Clears what an earlier process with the same id may have left, since exclusive creation
    // would fail on it.
    platform::removeFile(temporary);
    const Result<int, platform::FileFailure> created = platform::createNewFile(temporary, 0600);
    if (!created) return keyFileError("Cannot create the key file", temporary, created.failure());
    const int fd = *created;
    Key key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    Result<void, platform::FileFailure> written =
        platform::writeToFile(fd, key.bytes.data(), key.bytes.size());
    // The bytes go to disk before the link gives them their final name, so that name should not
    // lead to an incomplete key after a crash.
    if (written) written = platform::syncToDisk(fd);
    platform::closeFile(fd);
    if (written) {
        // A key that another process linked first wins: both then read the same key.
        const Result<void, platform::FileFailure> linked = platform::linkFile(temporary, keyFile);
        if (!linked && linked.failure().cause != platform::FileFailure::Cause::NameTaken)
            written = linked;
    }
    // Only the temporary name goes: after a successful link the key stays reachable as keyFile. On
    // failure this removes the unfinished file.
    platform::removeFile(temporary);
    if (!written) return keyFileError("Cannot write the key file", keyFile, written.failure());
    return {};
}

} // namespace

Result<std::string> protectSecret(std::string_view clear, const std::filesystem::path& keyFile) {
    initialiseSodium();
    Key key;
    std::string error;
    KeyRead read = readKey(keyFile, key, error);
    if (read == KeyRead::Missing) {
        if (Result<void> created = createKeyFile(keyFile); !created) return created.failure();
        // The key is read back from the file instead of being taken from createKeyFile, because
        // another process may have linked its own key first. This read also puts the new file
        // through the same checks as an old one.
        read = readKey(keyFile, key, error);
    }
    if (read != KeyRead::Read) return Failure{error};

    // The ciphertext is as long as the clear text, so a 10-byte secret needs 24 + 16 + 10 = 50
    // bytes, which become 68 base64 characters.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      clear.size());
    // A nonce must not repeat under one key, so each call draws a new one. Sealing the same secret
    // twice therefore gives different texts.
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.data()), clear.size(),
                          sealed.data(), key.bytes.data());

    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts a terminating NUL, which must not become part of the stored value.
    text.resize(std::strlen(text.c_str()));
    return std::string(SecretPrefix) + text;
}

Result<std::string> unprotectSecret(std::string_view stored, const std::filesystem::path& keyFile) {
    // Legacy values return before libsodium or the key file is touched, so they open even where no
    // key exists.
    if (stored.substr(0, SecretPrefix.size()) != SecretPrefix) return std::string(stored);
    initialiseSodium();
    const std::string_view text = stored.substr(SecretPrefix.size());
    const Failure damaged{"The stored value is damaged or was sealed under another key."};

    // Checked first: an empty text would hand libsodium a null buffer.
    if (text.size() < ShortestSealedText) return damaged;
    // Base64 decodes to fewer bytes than it has characters, so the text's own length is room
    // enough.
    std::vector<unsigned char> sealed(text.size());
    std::size_t sealedSize = 0;
    // With no ignore set and no end pointer, a character outside the alphabet makes the whole
    // decoding fail. The size test keeps the subtraction that sizes the clear text below from
    // wrapping around.
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr,
                          &sealedSize, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return damaged;
    Key key;
    std::string error;
    // A missing key is an error here, since a newly made one could not open a value sealed
    // earlier.
    if (readKey(keyFile, key, error) != KeyRead::Read) return Failure{error};

    std::string clear(sealedSize - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before anything is decrypted. A wrong key and altered bytes fail in the
    // same way, which is why one message names both.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES,
                                   sealedSize - crypto_secretbox_NONCEBYTES, sealed.data(),
                                   key.bytes.data()) != 0)
        return damaged;
    return clear;
}

} // namespace sv
