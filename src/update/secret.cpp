#include "secret.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sv {

namespace {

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

// Reads a key file of exactly the key's size; false when missing, short, long or unreadable.
bool readKey(const std::filesystem::path& keyFile, Key& key) {
    const int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t got = 0;
    unsigned char extra = 0;
    while (got < key.bytes.size()) {
        const ssize_t n = ::read(fd, key.bytes.data() + got, key.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    const bool exact = got == key.bytes.size() && ::read(fd, &extra, 1) == 0;
    ::close(fd);
    return exact;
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
    if (!readKey(keyFile, key)) {
        if (std::filesystem::exists(keyFile))
            throw std::runtime_error("The key file " + keyFile.string() + " is damaged");
        createKeyFile(keyFile);
        if (!readKey(keyFile, key)) throw keyFileError("Cannot read the key file", keyFile);
    }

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

std::optional<std::string> unprotectSecret(std::string_view stored,
                                           const std::filesystem::path& keyFile) {
    if (stored.substr(0, SecretPrefix.size()) != SecretPrefix) return std::string(stored);
    initialiseSodium();
    const std::string_view text = stored.substr(SecretPrefix.size());

    std::vector<unsigned char> sealed(text.size());
    std::size_t sealedSize = 0;
    if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr,
                          &sealedSize, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    Key key;
    if (!readKey(keyFile, key)) return std::nullopt;

    std::string clear(sealedSize - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES,
                                   sealedSize - crypto_secretbox_NONCEBYTES, sealed.data(),
                                   key.bytes.data()) != 0)
        return std::nullopt;
    return clear;
}

} // namespace sv
