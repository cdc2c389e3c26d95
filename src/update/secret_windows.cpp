// The protected password on Windows: the system's per-user data protection, which keeps the
// key with the user's logon and needs no key file, so `keyFile` is not used here.
#include "secret.h"

#include <windows.h>

#include <dpapi.h>
#include <wincrypt.h>

#include <stdexcept>
#include <vector>

namespace sv {

namespace {

// The first call, without a buffer, returns the length including a terminating NUL. The second
// writes the text and sets the length without that NUL, hence the final resize. The NOCRLF flag
// keeps the result on one line.
std::string toBase64(const BYTE* data, DWORD size) {
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    DWORD length = 0;
    if (!CryptBinaryToStringA(data, size, flags, nullptr, &length)) return {};
    std::string text(length, '\0');
    if (!CryptBinaryToStringA(data, size, flags, text.data(), &length)) return {};
    text.resize(length);
    return text;
}

// Asks for the decoded size first, then decodes into a buffer of that size. Text that is not valid
// base64 gives nullopt, which unprotectSecret reports as damage.
std::optional<std::vector<BYTE>> fromBase64(std::string_view text) {
    DWORD size = 0;
    const DWORD length = static_cast<DWORD>(text.size());
    if (!CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                              nullptr))
        return std::nullopt;
    std::vector<BYTE> bytes(size);
    if (!CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, bytes.data(), &size,
                              nullptr, nullptr))
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

// Frees what the protection calls hand back.
struct LocalBlob {
    DATA_BLOB blob{0, nullptr};
    ~LocalBlob() {
        if (blob.pbData) {
            // After unprotecting, this buffer holds the clear secret, so it is wiped before its
            // memory goes back to the system. A call that failed leaves the pointer null and there
            // is nothing to free.
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};

} // namespace

Result<std::string> protectSecret(std::string_view clear, const std::filesystem::path&) {
    DATA_BLOB in{static_cast<DWORD>(clear.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()))};
    LocalBlob out;
    // The flag makes the call fail instead of showing a prompt. No extra entropy is passed, and
    // CryptUnprotectData below must be given the same, or existing values no longer open.
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out.blob))
        return Failure{"Windows could not protect the password (error " +
                       std::to_string(GetLastError()) + ")"};
    return std::string(SecretPrefix) + toBase64(out.blob.pbData, out.blob.cbData);
}

Result<std::string> unprotectSecret(std::string_view stored, const std::filesystem::path&) {
    if (stored.substr(0, SecretPrefix.size()) != SecretPrefix) return std::string(stored);
    auto sealed = fromBase64(stored.substr(SecretPrefix.size()));
    const Failure damaged{"The stored value is damaged or was sealed for another user."};
    // An empty result cannot be a protected blob, so it is turned away before the system call.
    if (!sealed || sealed->empty()) return damaged;
    DATA_BLOB in{static_cast<DWORD>(sealed->size()), sealed->data()};
    LocalBlob out;
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out.blob))
        return damaged;
    // The copy uses the blob's length, so zero bytes inside the secret survive. It is made before
    // LocalBlob's destructor wipes the source.
    return std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
}

} // namespace sv
