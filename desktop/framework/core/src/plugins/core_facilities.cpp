// Placeholder: replaced when the event, app and window facilities are built.
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

std::vector<std::unique_ptr<Plugin>> make_core_facility_plugins() { return {}; }

}  // namespace velmora::fw
