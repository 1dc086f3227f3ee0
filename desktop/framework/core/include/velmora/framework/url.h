#pragma once
// A WHATWG URL parser for the subset this application needs: the special schemes
// http/https (and the page's own asset scheme) and non-special schemes with an
// authority such as "velmora-app://authenticate?intent=…". No base URLs, no IDNA:
// hosts are ASCII and lower-cased; a host that is not ASCII fails to parse.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::fw {

struct Url {
  std::string scheme;    // lower-case, without ":"
  std::string username;  // percent-encoded as serialised
  std::string password;
  std::string host;                     // serialised host ("" for none or an empty host)
  bool has_host = false;                // false: no authority at all ("mailto:x", "x:/p")
  std::optional<unsigned> port;         // none when absent or the scheme's default
  std::string path;                     // serialised path, e.g. "/api/v1/x" ("" for opaque-empty)
  std::optional<std::string> query;     // without "?"
  std::optional<std::string> fragment;  // without "#"
  bool special = false;                 // http, https, ws, wss, ftp, file

  std::string href() const;    // the URL serializer
  std::string origin() const;  // "scheme://host[:port]" for special schemes, "null" otherwise
};

// Parses an absolute URL string. Leading/trailing C0-control-or-space is stripped
// and tab/newline removed, as the standard says. Answers nothing on failure.
std::optional<Url> parse_url(std::string_view input);

// application/x-www-form-urlencoded parsing: "+" is a space, percent escapes are
// decoded (invalid escapes kept literally), invalid UTF-8 becomes U+FFFD.
std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view input);

// Percent-decodes bytes (no "+" handling).
std::string percent_decode(std::string_view input);

}  // namespace velmora::fw
