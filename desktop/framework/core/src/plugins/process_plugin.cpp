// Placeholder: replaced when the process facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<PlaceholderPlugin>("process"); }

}  // namespace velmora::fw
