#pragma once
// The one value that carries everything fixed at build time into the framework.
#include <memory>
#include <optional>
#include <string>

#include "context/application_config.h"
#include "context/package_information.h"
#include "velmora/framework/app_builder.h"
#include "velmora/framework/assets.h"

namespace velmora {

// Decides every page call: the permission manifests and the compiled-in
// command-access table (generated from desktop/capabilities). While `table`
// is null the framework refuses every call.
struct AccessAuthority {
  std::shared_ptr<const fw::CommandAccessTable> table;
  std::string permission_manifests_json;  // by manifest key, "__app-acl__" first
};

struct ApplicationContext {
  ApplicationConfig config;
  PackageInformation package;
  std::optional<fw::RgbaImage> app_icon;             // none
  std::optional<fw::RgbaImage> default_window_icon;  // from icons/icon.ico, when it decodes
  AccessAuthority access_authority;
  std::unique_ptr<fw::AssetProvider> assets;
  std::optional<std::string> plugin_global_scripts;  // none: pages get no plugin globals
};

// Runs once, on the context thread. Throws when a compiled-in text does not parse.
ApplicationContext build_application_context(std::unique_ptr<fw::AssetProvider> assets);

// What the framework keeps of the context.
fw::FrameworkContext to_framework_context(ApplicationContext context);

}  // namespace velmora
