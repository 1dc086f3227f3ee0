// Placeholder: replaced when the http facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_http_plugin() { return std::make_unique<PlaceholderPlugin>("http"); }

}  // namespace velmora::fw
