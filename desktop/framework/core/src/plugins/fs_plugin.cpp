// Placeholder: replaced when the fs facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_fs_plugin() { return std::make_unique<PlaceholderPlugin>("fs"); }

}  // namespace velmora::fw
