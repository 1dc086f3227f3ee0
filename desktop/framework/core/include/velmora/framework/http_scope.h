#pragma once
// Which URLs the page's HTTP facility may reach: the service's API paths only.
//
// A request URL is parsed once; it passes when its scheme, host and port equal
// those of the configured service base URL, it carries no user-info, its raw
// path holds no encoded dot or slash, and its normalised path lies below the
// base path ("/api/v1/"). When the access table hands the command a scope allow
// list, the URL must also match one of its entries ({"url": "<scheme>://<host>/<path>/**"}).
// For a loopback base URL (local builds) an allow entry of the same host takes
// the base URL's scheme and port. The URL that was checked (its serialisation, without fragment) is the one sent.
#include <optional>
#include <string>
#include <string_view>

#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora::fw {

struct HttpScopeRule {
  std::string scheme;            // "https", or "http" for a loopback base only
  std::string host;              // serialised host, lower-case
  std::optional<unsigned> port;  // none = the scheme's default
  std::string path_prefix;       // always ends with "/", e.g. "/api/v1/"
};

// The rule of a configured service base URL such as "https://api.example.com/api/v1".
// Refuses user-info, query, fragment, schemes other than https, and plain http
// unless the host is a loopback address.
Result<HttpScopeRule> scope_rule_from_base_url(std::string_view base_url);

// The rule of one allow-list pattern such as "https://api.example.com/api/v1/**".
// Only a trailing "/**" wildcard is understood.
Result<HttpScopeRule> scope_rule_from_pattern(std::string_view pattern);

bool is_loopback_host(std::string_view host);

// Checks one request URL against the base rule and the allow list (null: no list).
// Answers the exact URL to send, or the refusal text, which names the URL.
Result<std::string> check_scoped_url(std::string_view url, const HttpScopeRule& base, const Json& scope_allow);

}  // namespace velmora::fw
