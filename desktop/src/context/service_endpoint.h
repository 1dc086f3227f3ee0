#pragma once
// The hosted service as fixed at build time. Its host is the one host that the
// content-security policy, the native sign-in requests and the HTTP scope name.
#include <optional>
#include <string>
#include <string_view>

#include "velmora/framework/result.h"

namespace velmora {

struct ServiceEndpoint {
  std::string base_url;          // "https://host/api/v1", without a trailing slash
  std::string scheme;            // "https", or "http" for a loopback host
  std::string host;              // "api.example.com", "127.0.0.1"
  std::optional<unsigned> port;  // explicit non-default port
  std::string origin;            // "https://host" (with ":port" when one is given)
};

// Parses and checks a base URL: http(s) only, plain http only for a loopback
// host, no user-info, query or fragment.
fw::Result<ServiceEndpoint> parse_service_base_url(std::string_view url);

// The endpoint this executable was built for (VELMORA_API_BASE_URL).
// Throws when the compiled-in text is unusable; the build checks it first.
const ServiceEndpoint& service_endpoint();

}  // namespace velmora
