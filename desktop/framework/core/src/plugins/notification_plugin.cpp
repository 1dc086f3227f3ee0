// Placeholder: replaced when the notification facility is built.
#include "plugins/placeholder_plugin.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::unique_ptr<Plugin> make_notification_plugin() { return std::make_unique<PlaceholderPlugin>("notification"); }

}  // namespace velmora::fw
