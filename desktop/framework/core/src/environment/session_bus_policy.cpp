#include "velmora/framework/session_bus_policy.h"

namespace velmora::fw {

bool session_bus_unreachable(const SessionBusFacts& facts) {
  // A value the user gave, even one GIO cannot use, is theirs to keep.
  return !facts.address && !facts.bus_socket_in_runtime_dir && !facts.autolaunch_program;
}

}  // namespace velmora::fw
