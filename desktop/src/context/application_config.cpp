/*
 * Turns the configuration text compiled into the program into a typed ApplicationConfig and reads
 * the deep-link schemes from the same text. The builder looks up its named keys through one
 * helper, so a gap ends in an exception that names the key. The service endpoint enters only
 * through the content-security policy, where its origin fills a slot. The schemes come either from
 * a built configuration or straight from the text, for a caller that runs before one exists.
 */
#include "context/application_config.h"

#include <stdexcept>

#include "velmora/config_values.h"
#include "velmora/framework/assets.h"
#include "velmora/framework/url.h"

namespace velmora {

namespace {
constexpr const char* kServiceOriginSlot = "{serviceOrigin}";

// The result refers into obj, so the parsed document must outlive it.
const fw::Json& require(const fw::Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) throw std::runtime_error(std::string("the configuration lacks ") + key);
  return *it;
}
}  // namespace

ApplicationConfig build_application_config(const ServiceEndpoint& service) {
  const fw::Json doc = fw::Json::parse(generated::kAppConfigJson);
  ApplicationConfig config;
  config.product_name = require(doc, "productName").get<std::string>();
  config.version = require(doc, "version").get<std::string>();
  config.identifier = require(doc, "identifier").get<std::string>();

  const fw::Json& app = require(doc, "app");
  config.windows = require(app, "windows");
  const fw::Json& security = require(app, "security");
  std::vector<fw::CspDirective> directives;
  for (const auto& row : require(security, "csp")) {
    fw::CspDirective d{row.at(0).get<std::string>(), {}};
    for (const auto& source : row.at(1)) {
      std::string s = source.get<std::string>();
      // Only a source equal to the whole slot is replaced; a slot inside a longer source stays as
      // written.
      d.sources.push_back(s == kServiceOriginSlot ? service.origin : s);
    }
    directives.push_back(std::move(d));
  }
  config.content_security_policy = fw::join_csp_directives(directives);
  // The key must be present, but a value that is not a string leaves the optional empty.
  if (const auto& dev = require(security, "devCsp"); dev.is_string()) config.dev_content_security_policy = dev;
  config.complete_csp = require(security, "completeCsp").get<bool>();
  config.freeze_prototype = require(security, "freezePrototype").get<bool>();
  config.asset_protocol = require(require(security, "assetProtocol"), "enable").get<bool>();
  config.capabilities = require(security, "capabilities").get<std::vector<std::string>>();
  config.with_global_script = require(app, "withGlobalScript").get<bool>();

  const fw::Json& build = require(doc, "build");
  config.dev_url = require(build, "devUrl").get<std::string>();
  // The parsed URL is dropped and the text kept; the check only stops an unusable address here.
  if (!fw::parse_url(config.dev_url)) throw std::runtime_error("the development server address is not a URL");
  config.frontend_dist = require(build, "frontendDist").get<std::string>();

  const fw::Json& bundle = require(doc, "bundle");
  config.packaging = require(bundle, "active").get<bool>();
  config.icons = require(bundle, "icon").get<std::vector<std::string>>();

  config.plugins = require(doc, "plugins");
  return config;
}

std::vector<std::string> deep_link_schemes(const ApplicationConfig& config) {
  return config.plugins.at("deep-link").at("desktop").at("schemes").get<std::vector<std::string>>();
}

// Parses the text again, so it needs no service endpoint; its key path must match the one in
// deep_link_schemes.
std::vector<std::string> configured_deep_link_schemes() {
  const fw::Json doc = fw::Json::parse(generated::kAppConfigJson);
  return doc.at("plugins").at("deep-link").at("desktop").at("schemes").get<std::vector<std::string>>();
}

}  // namespace velmora
