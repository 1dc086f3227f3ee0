#include "native_auth/native_api.h"

#include "context/service_endpoint.h"

namespace velmora {

NativeApiConfig default_native_api_config() {
  NativeApiConfig config;
  try {
    config.base_url = service_endpoint().base_url;
  } catch (...) {
    // An unusable compiled-in URL: every request then fails as unreachable.
    config.base_url.clear();
  }
  return config;
}

NativeApiConfig native_api_config(fw::AppHandle& app) {
  if (auto registered = app.state().get<NativeApiConfig>()) return *registered;
  return default_native_api_config();
}

}  // namespace velmora
