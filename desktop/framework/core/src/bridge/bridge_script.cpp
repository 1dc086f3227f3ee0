// Placeholder until the command bridge lands: no page-side bridge yet.
#include "velmora/framework/command_bridge.h"

namespace velmora::fw {

const std::string& bridge_key() {
  static const std::string key = "placeholder";
  return key;
}

std::string bridge_init_script(const std::string&, const std::string&) { return {}; }

}  // namespace velmora::fw
