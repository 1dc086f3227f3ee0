#pragma once
// The configuration compiled into the executable (desktop/config/app_config.json
// with the service base URL of the build). Read-only once built.
#include <optional>
#include <string>
#include <vector>

#include "context/service_endpoint.h"
#include "velmora/framework/json.h"

namespace velmora {

struct ApplicationConfig {
  // Identity.
  std::string product_name;  // "VELMORA"
  std::string version;       // "2.4.4"
  std::string identifier;    // "com.velmora.operations": names the per-user folders

  // Application section.
  fw::Json windows = fw::Json::array();                    // empty: the shell creates its window itself
  std::string content_security_policy;                     // ten directives joined by "; "
  std::optional<std::string> dev_content_security_policy;  // none: development uses the same
  bool complete_csp = true;                                // hashes and nonces added per HTML response
  bool freeze_prototype = false;
  bool asset_protocol = false;            // no local-file protocol, empty scope
  std::vector<std::string> capabilities;  // "default", "native-account", "windows-sign-in"
  bool with_global_script = false;        // pages reach the shell through the bridge only

  // Build section.
  std::string dev_url;        // parsed when the configuration is built
  std::string frontend_dist;  // "../dist-windows", the embedded interface

  // Packaging section.
  bool packaging = true;
  std::vector<std::string> icons;  // "icons/icon.ico"

  // Plugin settings: "deep-link" and "updater".
  fw::Json plugins = fw::Json::object();
};

// Builds the configuration from the compiled-in texts. Throws when one of them
// does not parse (which ends the context thread).
ApplicationConfig build_application_config(const ServiceEndpoint& service);

// The deep-link schemes of the compiled-in configuration (["velmora-app"]).
std::vector<std::string> deep_link_schemes(const ApplicationConfig& config);
// The same, read before the context exists (the deep-link plugin is added first).
std::vector<std::string> configured_deep_link_schemes();

}  // namespace velmora
