#pragma once
// Hashing, encoding and randomness for the browser hand-off (OpenSSL underneath).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);

// RFC 4648 URL-safe alphabet ("-" and "_"), no "=" padding.
std::string base64url_unpadded(const std::uint8_t* data, std::size_t size);

// The S256 code challenge: base64url(SHA-256(verifier)), always 43 characters.
std::string code_challenge_s256(std::string_view verifier);

std::string hex_lower(const std::uint8_t* data, std::size_t size);

// Bytes from the operating system's CSPRNG; false when none can be had.
bool secure_random_bytes(std::uint8_t* out, std::size_t size);

// A random version-4 UUID in its 32-digit lower-case form (no hyphens), built from
// 16 bytes of `random` with the version and variant bits set.
std::string uuid_v4_simple(const std::array<std::uint8_t, 16>& random);

// True for the four UUID text forms: 32 hex digits; 8-4-4-4-12 with hyphens;
// that form in braces; "urn:uuid:" followed by that form. Either case.
bool is_uuid_text(std::string_view text);

}  // namespace velmora
