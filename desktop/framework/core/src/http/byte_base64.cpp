/*
 * Converts bytes to padded base64 text and back. The encoder turns each group of three bytes into
 * four characters and fills a short last group with '='. The decoder is strict: the length must be
 * a multiple of four, and whitespace, other foreign bytes or misplaced padding fail the whole
 * text.
 */
#include "velmora/framework/byte_base64.h"

#include <array>
#include <cstdint>

namespace velmora::fw {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's value in the alphabet, -1 for a byte outside it.
constexpr std::array<std::int32_t, 256> make_decode_table() {
  std::array<std::int32_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr auto kDecode = make_decode_table();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.resize((bytes.size() + 2) / 3 * 4);
  auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0, o = 0;
  for (; i + 3 <= n; i += 3) {
    // Bytes 4D 61 6E form 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
    std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = kAlphabet[(v >> 6) & 63];
    out[o++] = kAlphabet[v & 63];
  }
  // One byte left: 4D gives 19 and 16, so "TQ==".
  if (n - i == 1) {
    std::uint32_t v = in[i] << 16;
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = '=';
    out[o++] = '=';
  } else if (n - i == 2) {
    std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
    out[o++] = kAlphabet[(v >> 18) & 63];
    out[o++] = kAlphabet[(v >> 12) & 63];
    out[o++] = kAlphabet[(v >> 6) & 63];
    out[o++] = '=';
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  std::string out;
  // "TQ==" gives 4 / 4 * 3 - 2 = 1 byte. Empty text gives an empty string, not a failure.
  out.resize(text.size() / 4 * 3 - padding);
  std::size_t o = 0;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::int32_t v[4];
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts just at the very end. In "T===" padding is 2, so the '=' at k = 1 falls
      // through to the table and fails.
      if (c == '=' && last && k >= 4 - static_cast<int>(padding)) {
        v[k] = 0;
        continue;
      }
      // The cast keeps bytes from 0x80 up from becoming a negative index.
      v[k] = kDecode[static_cast<unsigned char>(c)];
      if (v[k] < 0) return std::nullopt;
    }
    std::uint32_t triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out[o++] = static_cast<char>((triple >> 16) & 0xFF);
    if (!(last && padding == 2)) out[o++] = static_cast<char>((triple >> 8) & 0xFF);
    if (!(last && padding >= 1)) out[o++] = static_cast<char>(triple & 0xFF);
  }
  return out;
}

}  // namespace velmora::fw
