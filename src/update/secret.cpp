#include "secret.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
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
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

void initialiseSodium() {
    static const int result = sodium_init();
    if (result < 0) throw std::runtime_error("libsodium cannot be initialised");
}

std::runtime_error keyFileError(const std::string& what, const std::filesystem::path& keyFile) {
    return std::runtime_error(what + " " + keyFile.string() + ": " + std::strerror(errno));
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

enum class KeyRead { Read, Missing, Refused };

std::string refusal(const std::filesystem::path& keyFile, const std::string& why) {
    return "The key file " + keyFile.string() + " is refused: " + why + ".";
}

// Returns why an open key file is not one to trust, or an empty string.
std::string untrusted(int fd, const std::filesystem::path& keyFile, std::size_t keySize) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return refusal(keyFile, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refusal(keyFile, "it is not a regular file");
    if (info.st_uid != ::geteuid()) return refusal(keyFile, "it belongs to another user");
    if ((info.st_mode & 07777) != 0600) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return refusal(keyFile, std::string("its mode is ") + mode + ", not 0600");
    }
    if (static_cast<std::size_t>(info.st_size) != keySize)
        return refusal(keyFile, "it holds " + std::to_string(info.st_size) + " bytes, not " +
                                    std::to_string(keySize) + " (damaged)");
    return {};
}

// Reads the key from the key file, never through a symbolic link; says why when it cannot.
KeyRead readKey(const std::filesystem::path& keyFile, Key& key, std::string& error) {
    // O_NONBLOCK: a FIFO put in the key's place must not hang the program on open.
    const int fd = ::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT) {
            error = "The key file " + keyFile.string() + " does not exist.";
            return KeyRead::Missing;
        }
        error = refusal(keyFile, openError == ELOOP ? "it is a symbolic link"
                                                    : std::strerror(openError));
        return KeyRead::Refused;
    }
    error = untrusted(fd, keyFile, key.bytes.size());
    std::size_t got = 0;
    while (error.empty() && got < key.bytes.size()) {
        const ssize_t n = ::read(fd, key.bytes.data() + got, key.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = refusal(keyFile, "it cannot be read whole");
        else got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return error.empty() ? KeyRead::Read : KeyRead::Refused;
}

// Makes a new key file: written whole under a temporary name (mode 0600, created
// exclusively), then linked into place, so that another process never reads half a key and
// a key that exists already is never replaced.
void createKeyFile(const std::filesystem::path& keyFile) {
    std::filesystem::create_directories(keyFile.parent_path());
    std::filesystem::path temporary = keyFile;
    temporary += ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw keyFileError("Cannot create the key file", temporary);
    Key key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool written = writeAll(fd, key.bytes.data(), key.bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked =
        written && (::link(temporary.c_str(), keyFile.c_str()) == 0 || errno == EEXIST);
    const int linkError = errno;
    ::unlink(temporary.c_str());
    errno = linkError;
    if (!linked) throw keyFileError("Cannot write the key file", keyFile);
}

} // namespace

std::string protectSecret(std::string_view clear, const std::filesystem::path& keyFile) {
    initialiseSodium();
    Key key;
    std::string error;
    KeyRead read = readKey(keyFile, key, error);
    if (read == KeyRead::Missing) {
        createKeyFile(keyFile);
        read = readKey(keyFile, key, error);
    }
    if (read != KeyRead::Read) throw std::runtime_error(error);

    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      clear.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.data()), clear.size(),
                          sealed.data(), key.bytes.data());

    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return std::string(SecretPrefix) + text;
}

OpenedSecret unprotectSecret(std::string_view stored, const std::filesystem::path& keyFile) {
    if (stored.substr(0, SecretPrefix.size()) != SecretPrefix) return {std::string(stored), {}};
    initialiseSodium();
    const std::string_view text = stored.substr(SecretPrefix.size());
    const OpenedSecret damaged{std::nullopt,
                               "The stored value is damaged or was sealed under another key."};

    // Checked first: an empty text would hand libsodium a null buffer.
    if (text.size() < ShortestSealedText) return damaged;
    std::vector<unsigned char> sealed(text.size());
    std::size_t sealedSize = 0;
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr,
                          &sealedSize, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return damaged;
    Key key;
    std::string error;
    if (readKey(keyFile, key, error) != KeyRead::Read) return {std::nullopt, error};

    std::string clear(sealedSize - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES,
                                   sealedSize - crypto_secretbox_NONCEBYTES, sealed.data(),
                                   key.bytes.data()) != 0)
        return damaged;
    return {std::move(clear), {}};
}

} // namespace sv
