// Placeholder: replaced when the deep-link facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_deep_link_plugin(std::vector<std::string>, std::vector<std::string>) { return std::make_unique<PlaceholderPlugin>("deep-link"); }

}  // namespace velmora::fw

namespace velmora::fw {

Result<std::vector<std::string>> deep_link_start_links(AppHandle&) { return std::vector<std::string>{}; }

}  // namespace velmora::fw
