#pragma once

#include "result/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// Marks a protected value; a stored value without it is legacy clear text.
inline constexpr std::string_view SecretPrefix = "sv1:";

// The key file holds the user's 32-byte key. It is used only when it is what this program
// made: a regular file (never a symbolic link), owned by the user, with mode 0600. Anything
// else is refused with a message saying why, since a key that others can read or replace
// protects nothing.

// Returns the protected form of a secret: SecretPrefix followed by the base64 of a random
// nonce and the secret sealed with libsodium's crypto_secretbox under the user's key. The
// key is read from keyFile, which is made (random key, mode 0600) when it does not exist.
// Fails saying why when the key file cannot be made or read, or is refused.
Result<std::string> protectSecret(std::string_view clear, const std::filesystem::path& keyFile);

// Opens a stored value: a value without SecretPrefix as it is (legacy clear text); a
// protected one with the key in keyFile. Fails with the reason when the value is damaged or
// sealed under another key, or the key file is missing, damaged or refused.
Result<std::string> unprotectSecret(std::string_view stored, const std::filesystem::path& keyFile);

} // namespace sv
