// Tells GIO in advance when the session has no message bus and none can be
// started, read once at start-up with a few file lookups (see session_bus_policy.h).
#include <memory>

#include "gtk_internal.h"
#include "velmora/framework/session_bus_policy.h"
#include "velmora/gtk/gtk_runtime.h"

namespace velmora::gtk {

void prepare_session_bus() {
  fw::SessionBusFacts facts;
  if (const char* address = g_getenv(fw::kSessionBusVariable)) {
    facts.address = address;
  } else {
    GCharPtr socket(g_build_filename(g_get_user_runtime_dir(), "bus", nullptr));
    facts.bus_socket_in_runtime_dir = g_file_test(socket.get(), G_FILE_TEST_EXISTS);
    facts.autolaunch_program = GCharPtr(g_find_program_in_path("dbus-launch")) != nullptr;
  }
  if (fw::session_bus_unreachable(facts)) set_for_engine(fw::kSessionBusVariable, fw::kNoSessionBusAddress);
}

}  // namespace velmora::gtk
