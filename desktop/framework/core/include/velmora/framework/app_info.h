#pragma once
// The application's identity as the page may read it through the "app"
// facility. Registered as managed state by the start-up.
#include <string>

namespace velmora::fw {

struct AppInfo {
  std::string name;        // product name
  std::string version;     // application version
  std::string identifier;  // names the per-user folders
};

// Version of this framework layer, answered by "app.framework_version".
inline constexpr const char* kFrameworkVersion = "1.0.0";

}  // namespace velmora::fw
