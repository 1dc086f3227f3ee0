#include "native_auth/native_api.h"

#ifndef VELMORA_NATIVE_API_BASE_URL
#error "VELMORA_NATIVE_API_BASE_URL must be defined by the build"
#endif

namespace velmora {

NativeApiConfig default_native_api_config() {
  NativeApiConfig config;
  config.base_url = VELMORA_NATIVE_API_BASE_URL;
  while (!config.base_url.empty() && config.base_url.back() == '/') config.base_url.pop_back();
  return config;
}

NativeApiConfig native_api_config(fw::AppHandle& app) {
  if (auto registered = app.state().get<NativeApiConfig>()) return *registered;
  return default_native_api_config();
}

}  // namespace velmora
