#pragma once
// Whether the session's message bus can be reached at all. With none named in
// the environment and none at its usual place, GIO tries to start one through
// dbus-launch: a process spawned and waited for on the main thread, by GTK and
// the engine, three times on the way to the first page (about 50 ms later to
// the page on a machine without a bus). Where that cannot succeed either (no
// dbus-launch to run), the shell tells GIO in advance that there is no bus.
// What uses the bus (desktop notifications) is unavailable either way.
#include <optional>
#include <string>

namespace velmora::fw {

// The variable GIO (and the engine's helper processes, which inherit it) read
// for the session bus's address.
inline constexpr const char* kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// The address that says there is no bus: GIO refuses it at once, without a
// process spawned or a connection tried.
inline constexpr const char* kNoSessionBusAddress = "disabled:";

struct SessionBusFacts {
  std::optional<std::string> address;      // kSessionBusVariable, if set (even empty)
  bool bus_socket_in_runtime_dir = false;  // <user runtime dir>/bus exists
  bool autolaunch_program = false;         // dbus-launch is on the PATH
};

// True when no bus is named, none is at its usual place and none can be started.
bool session_bus_unreachable(const SessionBusFacts& facts);

}  // namespace velmora::fw
