// Placeholder: replaced when the window-state facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_window_state_plugin(unsigned) { return std::make_unique<PlaceholderPlugin>("window-state"); }

}  // namespace velmora::fw
