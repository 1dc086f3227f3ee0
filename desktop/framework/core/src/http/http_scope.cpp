/*
 * Decides whether a URL may be requested and returns the text to send. A base URL or a pattern is
 * parsed and turned into an HttpScopeRule by rule_from_url. check_scoped_url then demands a match
 * with the base rule and, if an allow list is given, with at least one of its patterns as well.
 * Failures come back as error results with a message.
 */
#include "velmora/framework/http_scope.h"

#include <algorithm>
#include <cctype>

#include "velmora/framework/url.h"

namespace velmora::fw {

namespace {

bool contains_ci(std::string_view haystack, std::string_view needle) {
  auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != haystack.end();
}

// Scheme, host and port must be equal; the path only has to begin with the prefix. As prefixes end
// in a slash, "/api/" covers "/api/v1" but not "/apiary" or "/api" itself.
bool rule_matches(const HttpScopeRule& rule, const Url& url) {
  return url.scheme == rule.scheme && url.host == rule.host && url.port == rule.port &&
         url.path.starts_with(rule.path_prefix);
}

Result<HttpScopeRule> rule_from_url(const Url& url, std::string path_prefix) {
  if (url.scheme != "https" && url.scheme != "http") return make_error("unsupported scheme " + url.scheme);
  if (url.host.empty()) return make_error("no host");
  if (!url.username.empty() || !url.password.empty()) return make_error("user-info is not allowed");
  if (url.scheme == "http" && !is_loopback_host(url.host)) return make_error("plain http is only allowed for loopback");
  // Closes the prefix at a segment border: "/api" becomes "/api/", so rule_matches cannot accept a
  // longer name that merely starts the same way.
  if (path_prefix.empty() || path_prefix.back() != '/') path_prefix += '/';
  return HttpScopeRule{url.scheme, url.host, url.port, std::move(path_prefix)};
}

}  // namespace

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // Parsed IPv4 hosts are always serialised as four decimal numbers.
  return host.starts_with("127.") && std::all_of(host.begin(), host.end(), [](char c) {
           return c == '.' || std::isdigit(static_cast<unsigned char>(c));
         });
}

Result<HttpScopeRule> scope_rule_from_base_url(std::string_view base_url) {
  auto url = parse_url(base_url);
  if (!url) return make_error("The service base URL is not a valid URL: " + std::string(base_url));
  if (url->query || url->fragment) return make_error("The service base URL must not carry a query or fragment");
  auto rule = rule_from_url(*url, url->path);
  if (!rule) return make_error("The service base URL cannot be used: " + rule.error());
  return rule;
}

Result<HttpScopeRule> scope_rule_from_pattern(std::string_view pattern) {
  if (!pattern.ends_with("/**")) return make_error("unsupported scope pattern");
  std::string_view stem = pattern.substr(0, pattern.size() - 2);  // keeps the slash
  if (stem.find('*') != std::string_view::npos) return make_error("unsupported scope pattern");
  auto url = parse_url(stem);
  if (!url || url->query || url->fragment) return make_error("unsupported scope pattern");
  return rule_from_url(*url, url->path);
}

// A null scope_allow leaves the base rule as the only limit. An empty array allows nothing, and
// any other type is refused.
Result<std::string> check_scoped_url(std::string_view raw, const HttpScopeRule& base, const Json& scope_allow) {
  const std::string refused = "URL not allowed by the HTTP scope: " + std::string(raw);
  auto url = parse_url(raw);
  if (!url) return make_error("Invalid URL: " + std::string(raw));
  if (!url->username.empty() || !url->password.empty()) return make_error(refused);
  // Encoded dots, slashes and backslashes in the path would be read
  // differently by the server than by this check.
  std::string_view before_query = raw.substr(0, raw.find_first_of("?#"));
  // Either letter case is caught, so "%2F" counts like "%2f". The query is not searched, and an
  // encoded slash in a parameter is fine.
  for (const char* encoded : {"%2e", "%2f", "%5c"})
    if (contains_ci(before_query, encoded)) return make_error(refused);
  if (!rule_matches(base, *url)) return make_error(refused);
  if (!scope_allow.is_null()) {
    if (!scope_allow.is_array()) return make_error(refused);
    bool allowed = false;
    for (const auto& entry : scope_allow) {
      // A malformed entry grants nothing and is passed over, so the entries after it still count.
      if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string()) continue;
      auto rule = scope_rule_from_pattern(entry["url"].get<std::string>());
      // The access table names the service host over https; a local build
      // reaches that same loopback host with the base URL's scheme and port.
      if (rule && is_loopback_host(base.host) && rule->host == base.host) {
        // With a base on http and port 8080, an https entry for the same loopback host is compared
        // as http on 8080. Its path prefix still applies.
        rule->scheme = base.scheme;
        rule->port = base.port;
      }
      if (rule && rule_matches(*rule, *url)) {
        allowed = true;
        break;
      }
    }
    if (!allowed) return make_error(refused);
  }
  // A fragment is not part of what a server receives. The result is rebuilt from the parsed URL,
  // so callers should send it and not the raw text.
  url->fragment.reset();
  return url->href();
}

}  // namespace velmora::fw
