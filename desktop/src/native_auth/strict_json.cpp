/*
 * Parses JSON while noting repeated top-level keys, and writes string literals by hand. The parsed
 * value alone cannot show a repetition, so a parser callback collects the keys as they go by and
 * read_string_member consults that list before trusting a member.
 */
#include "native_auth/strict_json.h"

#include <algorithm>
#include <set>

namespace velmora {

bool StrictObject::has_repeated(const std::string& name) const {
  return std::find(repeated.begin(), repeated.end(), name) != repeated.end();
}

std::optional<StrictObject> parse_strict_json(std::string_view text) {
  StrictObject out;
  // Keys of the top-level object are reported at depth 1.
  std::set<std::string> seen;
  auto callback = [&](int depth, fw::Json::parse_event_t event, fw::Json& parsed) {
    // For {"a":1,"b":{"a":2},"a":3} the inner key has depth 2 and is ignored, while the second
    // outer one puts "a" in repeated.
    if (event == fw::Json::parse_event_t::key && depth == 1) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (!seen.insert(key).second) out.repeated.push_back(key);
    }
    // True keeps every parsed element in the result; the callback only observes.
    return true;
  };
  try {
    out.value = fw::Json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true);
  } catch (...) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> read_string_member(std::string_view text, const std::string& member) {
  auto parsed = parse_strict_json(text);
  // A repeated member is refused even if both values are equal; repetition of other members does
  // not matter.
  if (!parsed || !parsed->value.is_object() || parsed->has_repeated(member)) return std::nullopt;
  auto it = parsed->value.find(member);
  if (it == parsed->value.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void append_json_string(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < value.size()) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      switch (c) {
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
      }
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // Copy one valid UTF-8 sequence, or write U+FFFD for an invalid byte.
      int len = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
      // Stops a sequence cut off by the end of the value from being read past it. A length of 0
      // also fails here, which makes the cp and min computed for it irrelevant.
      bool ok = len > 0 && i + len <= value.size();
      unsigned cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
      for (int k = 1; ok && k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(value[i + k]);
        ok = (cc & 0xC0) == 0x80;
        cp = (cp << 6) | (cc & 0x3F);
      }
      unsigned min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      // Refuses overlong forms, surrogates and values above the Unicode range, which have
      // well-formed continuation bytes but are not valid UTF-8.
      if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
      if (ok) {
        out.append(value.substr(i, len));
        i += len;
      } else {
        out += "\xEF\xBF\xBD";
        // Advances one byte only, so a valid character after the bad byte is kept.
        ++i;
      }
    }
  }
  out += '"';
}

}  // namespace velmora
