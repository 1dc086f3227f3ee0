#pragma once
// Where and how the native side talks to the service.
#include <chrono>
#include <string>

#include "velmora/framework/app_handle.h"

namespace velmora {

struct NativeApiConfig {
  // Base of every native request: "https://<host>/api/v1", no trailing slash
  // (plain http is accepted for a loopback host only).
  std::string base_url;
  std::chrono::milliseconds login_timeout{30000};
  std::chrono::milliseconds handoff_connect_timeout{10000};
  std::chrono::milliseconds handoff_total_timeout{30000};
  // Trust anchors (PEM file) used instead of the system's; empty for the system's.
  std::string ca_file;
};

// The build's base URL with the standard time limits.
NativeApiConfig default_native_api_config();

// The configuration registered as managed state of the application, else the default.
NativeApiConfig native_api_config(fw::AppHandle& app);

}  // namespace velmora
