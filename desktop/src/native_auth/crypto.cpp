/*
 * Provides hashing, text encoding, random bytes and UUID handling, with OpenSSL doing the digest
 * and the random draw. The code challenge feeds the digest into the base64url encoder, and the
 * UUID builder feeds its adjusted bytes into the hex encoder. Drawing and formatting are separate
 * steps, so a caller must check that the draw succeeded before it formats the bytes.
 */
#include "native_auth/crypto.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

namespace velmora {

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  return digest;
}

std::string base64url_unpadded(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Rounds up to the exact length: 32 bytes give (128 + 2) / 3 = 43 characters.
  out.reserve((size * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    // Three bytes form 24 bits, read as four groups of six: 77, 97, 110 become "TWFu".
    std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over gives two characters and two give three, with zero bits filling the last
  // group.
  std::size_t rest = size - i;
  if (rest == 1) {
    std::uint32_t v = std::uint32_t(data[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::string code_challenge_s256(std::string_view verifier) {
  auto digest = sha256(verifier);
  return base64url_unpadded(digest.data(), digest.size());
}

std::string hex_lower(const std::uint8_t* data, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
  }
  return out;
}

bool secure_random_bytes(std::uint8_t* out, std::size_t size) {
  if (size == 0) return true;
  // RAND_bytes takes its length as an int, so a larger size could not be passed on intact.
  if (size > 0x7fffffff) return false;
  // Compared with 1 because RAND_bytes may also report failure as -1, which would count as true.
  return RAND_bytes(out, static_cast<int>(size)) == 1;
}

// Six of the 128 bits are fixed, leaving 122 random. A byte 6 of 0xff becomes 0x4f, so the 13th
// digit is always "4".
std::string uuid_v4_simple(const std::array<std::uint8_t, 16>& random) {
  auto bytes = random;
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return hex_lower(bytes.data(), bytes.size());
}

namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_hyphenated(std::string_view t) {
  if (t.size() != 36) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    bool hyphen_slot = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen_slot ? t[i] != '-' : !is_hex(t[i])) return false;
  }
  return true;
}

}  // namespace

// The length alone selects the form: 38 is 36 plus two braces, and 45 is 36 plus the
// nine-character prefix, which must be in lower case.
bool is_uuid_text(std::string_view t) {
  switch (t.size()) {
    case 32:
      for (char c : t)
        if (!is_hex(c)) return false;
      return true;
    case 36: return is_hyphenated(t);
    case 38: return t.front() == '{' && t.back() == '}' && is_hyphenated(t.substr(1, 36));
    case 45: return t.substr(0, 9) == "urn:uuid:" && is_hyphenated(t.substr(9));
    default: return false;
  }
}

}  // namespace velmora
