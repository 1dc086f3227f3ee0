/*
 * Checks the service base URL fixed at build time and breaks it into the parts other code needs.
 * The parser returns an error for an address it refuses; the accessor turns that into an exception
 * and otherwise hands out one shared, constant endpoint.
 */
#include "context/service_endpoint.h"

#include <stdexcept>

#include "velmora/config_values.h"
#include "velmora/framework/http_scope.h"
#include "velmora/framework/url.h"

namespace velmora {

fw::Result<ServiceEndpoint> parse_service_base_url(std::string_view text) {
  auto url = fw::parse_url(text);
  if (!url) return fw::make_error("the service base URL is not a URL: " + std::string(text));
  if (url->scheme != "https" && url->scheme != "http") {
    return fw::make_error("the service base URL must use https: " + std::string(text));
  }
  if (url->host.empty()) return fw::make_error("the service base URL has no host: " + std::string(text));
  if (url->scheme == "http" && !fw::is_loopback_host(url->host)) {
    return fw::make_error("plain http is allowed only for a loopback host: " + std::string(text));
  }
  if (!url->username.empty() || !url->password.empty() || url->query || url->fragment) {
    return fw::make_error("the service base URL may carry no user, query or fragment: " + std::string(text));
  }
  ServiceEndpoint endpoint;
  endpoint.scheme = url->scheme;
  endpoint.host = url->host;
  endpoint.port = url->port;
  endpoint.origin = url->scheme + "://" + url->host + (url->port ? ":" + std::to_string(*url->port) : "");
  // Trailing slashes go, so that a path can be appended with its own: "/api/v1//" becomes
  // "/api/v1", and a lone "/" becomes empty, which makes base_url equal to origin.
  std::string path = url->path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path == "/") path.clear();
  endpoint.base_url = endpoint.origin + path;
  return endpoint;
}

const ServiceEndpoint& service_endpoint() {
  // Built on the first call, even when several threads arrive together. If the initializer throws,
  // nothing is kept and the next call tries again.
  static const ServiceEndpoint endpoint = [] {
    auto parsed = parse_service_base_url(generated::kApiBaseUrl);
    if (!parsed) throw std::runtime_error(parsed.error());
    return *parsed;
  }();
  return endpoint;
}

}  // namespace velmora
