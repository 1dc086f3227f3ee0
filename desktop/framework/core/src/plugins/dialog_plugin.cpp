// Placeholder: replaced when the dialog facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_dialog_plugin() { return std::make_unique<PlaceholderPlugin>("dialog"); }

}  // namespace velmora::fw
