// application/x-www-form-urlencoded parsing, after the WHATWG URL Standard.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/framework/url.h"

namespace velmora::fw {

namespace {

// Replaces invalid UTF-8 sequences with U+FFFD.
std::string utf8_with_replacement(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  static const std::string kReplacement = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < in.size()) {
    auto c = static_cast<unsigned char>(in[i]);
    int need = 0;
    // Allowed range for the next byte. Certain lead bytes narrow it for the second byte: 0xE0 and
    // 0xF0 to refuse overlong forms, 0xED to refuse surrogates, 0xF4 to stay within U+10FFFF.
    unsigned lower = 0x80, upper = 0xBF;
    if (c < 0x80) {
      out += in[i++];
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) need = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lower = 0xA0;
      if (c == 0xED) upper = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lower = 0x90;
      if (c == 0xF4) upper = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int seen = 0;
    while (seen < need && j < in.size()) {
      auto d = static_cast<unsigned char>(in[j]);
      if (d < lower || d > upper) break;
      // Later continuation bytes have the full range again.
      lower = 0x80;
      upper = 0xBF;
      ++j;
      ++seen;
    }
    if (seen == need) out.append(in, i, j - i);
    else out += kReplacement;
    // The byte that broke the sequence is read afresh. E2 82 41 becomes one U+FFFD for the first
    // two bytes, then "A".
    i = j;
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view input) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  while (start <= input.size()) {
    auto amp = input.find('&', start);
    std::string_view sequence =
        input.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    // Empty pieces are skipped, so "a=1&&b=2" gives two pairs.
    if (!sequence.empty()) {
      auto eq = sequence.find('=');
      // Splits at the first '=': "a=b=c" gives "a" and "b=c". Without one, the whole piece is the
      // name and the value is empty.
      std::string name(sequence.substr(0, eq));
      std::string value(eq == std::string_view::npos ? std::string_view{} : sequence.substr(eq + 1));
      // Must come before percent decoding, so that an encoded plus survives: "a+b%2Bc" becomes "a
      // b+c".
      for (auto& c : name)
        if (c == '+') c = ' ';
      for (auto& c : value)
        if (c == '+') c = ' ';
      out.emplace_back(utf8_with_replacement(percent_decode(name)), utf8_with_replacement(percent_decode(value)));
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return out;
}

}  // namespace velmora::fw
