// A stand-in desktop notification service (org.freedesktop.Notifications) on
// the session bus named by DBUS_SESSION_BUS_ADDRESS, for tests of the real
// executable. It prints "ready" once it owns the name, then one JSON line per
// Notify call ({"id", "app", "replaces", "summary", "body", "actions"}); a line
// "invoke <id>" on its standard input clicks that notification (ActionInvoked
// with the default action).
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "velmora/gtk/glib_holders.h"

namespace {

using velmora::gtk::GCharPtr;
using velmora::gtk::GErrorPtr;
using velmora::gtk::GObjectRef;
using velmora::gtk::GOwned;
using velmora::gtk::GVariantRef;
using velmora::gtk::out_ptr;

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

// Set in main before the loop runs, because on_input emits its signal through it.
GObjectRef<GDBusConnection> connection;
// Starts at 1 because 0 in the replaces argument means a new notification.
guint32 next_id = 1;

void print_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  // Standard output to a pipe is block-buffered, so without the flush a test waiting for a line
  // would hang.
  std::fflush(stdout);
}

// GDBus calls this from the main loop main runs, the same loop that serves on_input, so next_id
// needs no lock. Each branch must answer the invocation exactly once, or the caller waits until
// its timeout.
void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "Notify") {
    const gchar *app, *icon, *summary, *body;
    guint32 replaces = 0;
    GVariantIter* action_list = nullptr;
    GVariant* hint_dictionary = nullptr;
    gint32 timeout = 0;
    // The "&s" strings are borrowed from parameters and must not be freed. The action iterator and
    // the hint dictionary are handed over to the caller, so the two holders below release them.
    g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &action_list,
                  &hint_dictionary, &timeout);
    GOwned<GVariantIter, g_variant_iter_free> actions(action_list);
    GVariantRef hints(hint_dictionary);
    nlohmann::json listed = nlohmann::json::array();
    const gchar* action = nullptr;
    while (g_variant_iter_next(actions.get(), "&s", &action)) listed.push_back(action);
    // A replacement keeps its id and uses up no new one: a first call with replaces 0 gets 1, a
    // second with replaces 1 gets 1 again, and the next new one gets 2.
    const guint32 id = replaces != 0 ? replaces : next_id++;
    // Printed before the reply is sent, so the test can read the line by the time the client
    // learns its id. Icon, hints and timeout are unpacked but not reported.
    print_line(nlohmann::json{
        {"id", id}, {"app", app}, {"replaces", replaces}, {"summary", summary}, {"body", body}, {"actions", listed}}
                   .dump());
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  } else if (name == "GetCapabilities") {
    // The "^as" format reads up to the closing nullptr, which must stay last.
    const gchar* capabilities[] = {"actions", "body", "body-markup", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stub", "velmora-tests", "1", "1.2"));
  } else {
    // CloseNotification lands here, as GDBus itself rejects methods the introspection text does
    // not declare. The null stands for an empty reply, and no NotificationClosed signal follows.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer loop) {
  GCharPtr line;
  // Input is tried even when a hang-up is flagged as well, so lines still waiting in the pipe are
  // handled before the loop ends.
  if ((condition & G_IO_IN) &&
      g_io_channel_read_line(channel, out_ptr(line), nullptr, nullptr, nullptr) == G_IO_STATUS_NORMAL) {
    guint32 id = 0;
    // Lines of another form are ignored and the watch goes on. The id is not compared with those
    // handed out, so a test can also click an unknown notification.
    if (line && std::sscanf(line.get(), "invoke %u", &id) == 1) {
      g_dbus_connection_emit_signal(connection.get(), nullptr, kPath, kName, "ActionInvoked",
                                    g_variant_new("(us)", id, "default"), nullptr);
      // Emitting only queues the signal; the flush waits until it has been written to the bus.
      g_dbus_connection_flush_sync(connection.get(), nullptr, nullptr);
    }
    return TRUE;
  }
  // Reached at end of input or on a read error, so closing the stub's standard input is how a test
  // stops it.
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return FALSE;
}

}  // namespace

int main() {
  GErrorPtr error;
  connection.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, out_ptr(error)));
  if (!connection) {
    std::fprintf(stderr, "no session bus: %s\n", error ? error->message : "?");
    return 1;
  }
  GOwned<GDBusNodeInfo, g_dbus_node_info_unref> info(g_dbus_node_info_new_for_xml(kIntrospection, nullptr));
  static const GDBusInterfaceVTable vtable = {&on_call, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so a client that sees the name owned
  // finds the object in place.
  g_dbus_connection_register_object(connection.get(), kPath, info->interfaces[0], &vtable, nullptr, nullptr, nullptr);
  GVariantRef owned(g_dbus_connection_call_sync(connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", kName, 4u),
                                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  // Stays 0 when the call itself failed, so that case and a name held by another process both end
  // in the error below. Only reply 1 means this process owns the name.
  guint32 reply = 0;
  if (owned) g_variant_get(owned.get(), "(u)", &reply);
  if (reply != 1) {
    std::fprintf(stderr, "could not own %s\n", kName);
    return 1;
  }
  GOwned<GMainLoop, g_main_loop_unref> loop(g_main_loop_new(nullptr, FALSE));
  GOwned<GIOChannel, g_io_channel_unref> input(g_io_channel_unix_new(0));
  g_io_add_watch(input.get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &on_input, loop.get());
  // Object, name and input watch are all in place by now. A call arriving before the loop starts
  // is queued and served once it runs.
  print_line("ready");
  g_main_loop_run(loop.get());
  // Lets go of the connection here, before static destructors run.
  connection.reset();
  return 0;
}
