// URL parsing after the WHATWG URL Standard, for absolute URLs without a base.
// Hosts: domains (ASCII only; no IDNA), IPv4 in every numeric form, IPv6, and
// opaque hosts of non-special schemes (case kept, as the standard says).
#include "velmora/framework/url.h"

#include <cstdint>

#include "url_chars.h"
#include "url_host.h"

namespace velmora::fw {

using url_detail::append_encoded;
using url_detail::hex_value;
using url_detail::in_c0_control_set;
using url_detail::is_ascii_alpha;
using url_detail::is_ascii_digit;
using url_detail::is_ascii_hex;
using url_detail::parse_host;
using url_detail::to_lower;

namespace {

std::optional<unsigned> default_port(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws") return 80u;
  if (scheme == "https" || scheme == "wss") return 443u;
  if (scheme == "ftp") return 21u;
  return std::nullopt;
}

// Special schemes accept '\' as '/', require a host and also encode the apostrophe in queries.
bool is_special_scheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

// In this and the following sets, true means that the byte gets percent-encoded in that part of
// the URL. Most of them build on an earlier one, so a change here or below can spread to other
// parts.
bool in_fragment_set(unsigned char c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}
bool in_query_set(unsigned char c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
bool in_special_query_set(unsigned char c) { return in_query_set(c) || c == '\''; }
bool in_path_set(unsigned char c) {
  return in_query_set(c) || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
}
bool in_userinfo_set(unsigned char c) {
  // The range '[' to '^' covers '[', '\', ']' and '^'.
  return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
         c == '|';
}

// --- paths ------------------------------------------------------------------

std::string lowered(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = to_lower(c);
  return out;
}
// Encoded dots count as dots, so "%2E" cannot carry a dot segment past parse_path.
bool is_single_dot(std::string_view s) { return s == "." || lowered(s) == "%2e"; }
bool is_double_dot(std::string_view s) {
  auto l = lowered(s);
  return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// Builds the path from the raw path text (starting after the authority).
std::string parse_path(std::string_view raw, bool special) {
  // Resolves dot segments while splitting. "/a/b/../c" pushes a and b, drops b and pushes c,
  // giving "/a/c".
  std::vector<std::string> segments;
  auto is_sep = [&](char c) { return c == '/' || (special && c == '\\'); };
  std::size_t i = 0;
  if (!raw.empty() && is_sep(raw[0])) i = 1;
  // Without a special scheme an empty path stays empty; with one, the loop adds an empty segment
  // and the result is "/".
  if (raw.empty() && !special) return "";
  for (;;) {
    std::size_t end = i;
    while (end < raw.size() && !is_sep(raw[end])) ++end;
    std::string_view segment = raw.substr(i, end - i);
    bool last = end >= raw.size();
    if (is_double_dot(segment)) {
      // With nothing left to drop, ".." is ignored, so a path cannot climb above its root.
      if (!segments.empty()) segments.pop_back();
      // A dot segment at the end leaves a trailing slash: "/a/b/.." becomes "/a/".
      if (last) segments.emplace_back();
    } else if (is_single_dot(segment)) {
      if (last) segments.emplace_back();
    } else {
      std::string encoded;
      append_encoded(encoded, segment, in_path_set);
      segments.push_back(std::move(encoded));
    }
    if (last) break;
    i = end + 1;
  }
  std::string out;
  for (auto& s : segments) {
    out += '/';
    out += s;
  }
  if (out.empty() && special) out = "/";
  return out;
}

}  // namespace

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // "%41" becomes 4 * 16 + 1 = 65, "A". A '%' without two hex digits after it is copied as it
    // stands. The decoded bytes need not be valid UTF-8.
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex(input[i + 1]) && is_ascii_hex(input[i + 2])) {
      out += static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2]));
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

std::optional<Url> parse_url(std::string_view input) {
  // Strip leading/trailing C0 control or space; drop tab and newlines anywhere.
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) input.remove_prefix(1);
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) input.remove_suffix(1);
  // The views taken below point into this string, so it must live unchanged until the function
  // returns.
  std::string text;
  text.reserve(input.size());
  for (char c : input)
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  std::string_view s = text;

  Url url;
  if (s.empty() || !is_ascii_alpha(s[0])) return std::nullopt;
  std::size_t colon = 0;
  while (colon < s.size() && (is_ascii_alpha(s[colon]) || is_ascii_digit(s[colon]) || s[colon] == '+' ||
                              s[colon] == '-' || s[colon] == '.'))
    ++colon;
  if (colon >= s.size() || s[colon] != ':') return std::nullopt;
  for (char c : s.substr(0, colon)) url.scheme += to_lower(c);
  url.special = is_special_scheme(url.scheme);
  if (url.scheme == "file") return std::nullopt;  // not needed by this application
  std::string_view rest = s.substr(colon + 1);

  // Split off fragment and query first; they never contain the authority or path.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    // '#' is cut off before '?' is looked for, so the '?' in "#b?c" belongs to the fragment. An
    // empty fragment is stored as present, and href writes its '#' back.
    std::string fragment;
    append_encoded(fragment, rest.substr(hash + 1), in_fragment_set);
    url.fragment = std::move(fragment);
    rest = rest.substr(0, hash);
  }
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    std::string query;
    if (url.special) append_encoded(query, rest.substr(q + 1), in_special_query_set);
    else append_encoded(query, rest.substr(q + 1), in_query_set);
    url.query = std::move(query);
    rest = rest.substr(0, q);
  }

  auto is_slash = [&](char c) { return c == '/' || (url.special && c == '\\'); };
  bool has_authority = false;
  if (url.special) {
    while (!rest.empty() && is_slash(rest.front())) rest.remove_prefix(1);
    has_authority = true;
  } else if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
    rest.remove_prefix(2);
    has_authority = true;
  }

  if (!has_authority) {
    if (!rest.empty() && rest.front() == '/') {
      url.path = parse_path(rest, false);
    } else {
      // Kept as one piece: it is not split, and dot segments stay as written.
      append_encoded(url.path, rest, in_c0_control_set);  // opaque path
    }
    return url;
  }

  std::size_t authority_end = 0;
  while (authority_end < rest.size() && !is_slash(rest[authority_end])) ++authority_end;
  std::string_view authority = rest.substr(0, authority_end);
  std::string_view path_raw = rest.substr(authority_end);

  // The last '@' ends the user info, so "a@b@host" has the user "a@b", whose own '@' is encoded.
  // The first ':' inside it starts the password.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    std::string_view userinfo = authority.substr(0, at);
    authority = authority.substr(at + 1);
    auto sep = userinfo.find(':');
    append_encoded(url.username, userinfo.substr(0, sep), in_userinfo_set);
    if (sep != std::string_view::npos) append_encoded(url.password, userinfo.substr(sep + 1), in_userinfo_set);
  }

  // Port: after the last ':' that is outside brackets.
  std::string_view host_text = authority;
  std::optional<std::string_view> port_text;
  bool in_brackets = false;
  // Stops at the first ':' outside brackets: "[::1]:8080" gives the host "[::1]" and the port
  // "8080". In "a:1:2" the port text is "1:2", which the digit check below rejects.
  for (std::size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') in_brackets = true;
    else if (authority[i] == ']') in_brackets = false;
    else if (authority[i] == ':' && !in_brackets) {
      host_text = authority.substr(0, i);
      port_text = authority.substr(i + 1);
      break;
    }
  }
  if (host_text.empty()) {
    if (url.special) return std::nullopt;
    if (!url.username.empty() || !url.password.empty() || (port_text && !port_text->empty())) return std::nullopt;
    url.has_host = true;
    url.host = "";
  } else {
    auto host = parse_host(host_text, url.special);
    if (!host) return std::nullopt;
    url.host = std::move(*host);
    url.has_host = true;
  }
  if (port_text && !port_text->empty()) {
    unsigned long port = 0;
    for (char c : *port_text) {
      if (!is_ascii_digit(c)) return std::nullopt;
      port = port * 10 + (c - '0');
      // Testing after each digit also keeps a long run of digits from overflowing.
      if (port > 65535) return std::nullopt;
    }
    if (default_port(url.scheme) != static_cast<unsigned>(port)) url.port = static_cast<unsigned>(port);
  }
  url.path = parse_path(path_raw, url.special);
  return url;
}

std::string Url::href() const {
  std::string out = scheme + ":";
  if (has_host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += host;
    if (port) out += ":" + std::to_string(*port);
  } else if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
    // A path that starts with "//" would be read back as an authority. With "/." in front,
    // "foo:/.//x" parses to the path "//x" again.
    out += "/.";
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  // Non-special schemes have no comparable origin and share the text "null", so two equal results
  // of this kind do not show the same source.
  if (!special || !has_host) return "null";
  std::string out = scheme + "://" + host;
  if (port) out += ":" + std::to_string(*port);
  return out;
}

}  // namespace velmora::fw
