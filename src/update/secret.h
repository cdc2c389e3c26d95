#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// Marks a protected value; a stored value without it is legacy clear text.
inline constexpr std::string_view SecretPrefix = "sv1:";

// Returns the protected form of a secret: SecretPrefix followed by the base64 of a random
// nonce and the secret sealed with libsodium's crypto_secretbox under the user's key. The
// key is read from keyFile, which is made (random key, mode 0600) when it does not exist.
// Throws std::runtime_error when the key file cannot be made or read.
std::string protectSecret(std::string_view clear, const std::filesystem::path& keyFile);

// Returns the secret of a stored value: a value without SecretPrefix as it is (legacy clear
// text); a protected one opened with the key in keyFile. Nothing when the value is damaged,
// was sealed under another key, or the key file is missing or damaged.
std::optional<std::string> unprotectSecret(std::string_view stored,
                                           const std::filesystem::path& keyFile);

} // namespace sv
