// The desktop notifier against a stand-in notification service on a private
// session bus: what it sends, how a repeated id replaces, and that clicking
// reports the notification back.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velmora/gtk/facility_backends_gtk.h"
#include "velmora/gtk/glib_holders.h"

namespace velmora::gtk {
namespace {

// GDBus checks the arguments of an incoming call against this description before on_call sees
// them, so the eight "in" types must stay in step with the format string there. The one "out"
// value is the notification's id.
constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
  </interface>
</node>)";

// Holds owned copies of the strings, because those in the D-Bus message go away with it. In
// replaces, 0 stands for a new notification and another value for the id of the one to be
// replaced.
struct Received {
  std::string app_name;
  guint32 replaces = 0;
  std::string summary;
  std::string body;
  std::vector<std::string> actions;
};

// Answers Notify with increasing ids and records the calls.
class FakeNotificationService {
 public:
  // Needs the test bus to be up already, since the address is looked up here. A connection of its
  // own, not the shared one of the process, makes the service a separate peer on the bus.
  FakeNotificationService() {
    GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    connection_.reset(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
    GOwned<GDBusNodeInfo, g_dbus_node_info_unref> info(g_dbus_node_info_new_for_xml(kIntrospection, nullptr));
    static const GDBusInterfaceVTable vtable = {&FakeNotificationService::on_call, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so whoever finds the name finds
    // Notify behind it. GDBus keeps `this` as user data, so the service must stay where it is
    // while it is registered.
    g_dbus_connection_register_object(connection_.get(), "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                      this, nullptr, nullptr);
    // The call blocks until the bus has answered, so a notifier made after this constructor does
    // not race with the request for the name.
    GVariantRef owned(g_dbus_connection_call_sync(connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  }

  // The null destination makes the signal a broadcast, as the service does not know its client's
  // address.
  void click(guint32 id) {
    g_dbus_connection_emit_signal(connection_.get(), nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", id, "default"), nullptr);
    // Emitting only queues the signal; the flush waits until it is written out, so that the
    // caller's wait covers delivery alone.
    g_dbus_connection_flush_sync(connection_.get(), nullptr, nullptr);
  }

  std::vector<Received> calls;
  // The id given out last: it is raised before use, so the first notification gets 42.
  guint32 next_id = 41;

 private:
  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user) {
    auto* self = static_cast<FakeNotificationService*>(user);
    Received r;
    const gchar *app, *icon, *summary, *body;
    GVariantIter* action_list;
    GVariant* hint_dictionary;
    gint32 timeout;
    // The "&s" strings are borrowed from the parameters, while the iterator and the hint
    // dictionary are handed over to us and need the holders below to free them.
    g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &r.replaces, &icon, &summary, &body, &action_list,
                  &hint_dictionary, &timeout);
    GOwned<GVariantIter, g_variant_iter_free> actions(action_list);
    GVariantRef hints(hint_dictionary);
    r.app_name = app;
    r.summary = summary;
    r.body = body;
    const gchar* action;
    while (g_variant_iter_next(actions.get(), "&s", &action)) r.actions.emplace_back(action);
    self->calls.push_back(r);
    // A replacing call keeps its id and leaves next_id alone: the first call (replaces 0) yields
    // 42, and a second one with replaces 42 yields 42 again.
    guint32 id = r.replaces != 0 ? r.replaces : ++self->next_id;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  }

  GObjectRef<GDBusConnection> connection_;
};

// Service and notifier share this thread's main loop, so nothing arrives unless it is turned here.
// The iteration does not block, which lets the deadline be checked even when no event comes. With
// a condition that is never true it turns the loop for a fixed time.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

TEST(DesktopNotifier, ShowsReplacesAndReportsClicks) {
  // The private bus is a real dbus-daemon process, so without that program the test is skipped and
  // not failed.
  if (!GCharPtr(g_find_program_in_path("dbus-daemon"))) GTEST_SKIP() << "dbus-daemon is not installed";
  auto bus = adopt_gobject(g_test_dbus_new(G_TEST_DBUS_NONE));
  g_test_dbus_up(bus.get());
  {
    // The inner scope destroys notifier and service before the daemon is stopped below. The
    // service comes first so that its name is on the bus when the notifier is made.
    FakeNotificationService service;
    auto notifier = make_desktop_notifier();
    std::optional<fw::DesktopNotification> clicked;
    notifier->set_action_handler([&](const fw::DesktopNotification& n) { clicked = n; });
    ASSERT_TRUE(notifier->available());

    fw::DesktopNotification chat{440920331, "VELMORA", "New Chat message", {{"url", "/app/chat"}}};
    ASSERT_TRUE(notifier->show(chat).ok());
    ASSERT_TRUE(spin_until([&] { return service.calls.size() == 1; }));
    EXPECT_EQ(service.calls[0].summary, "VELMORA");
    EXPECT_EQ(service.calls[0].body, "New Chat message");
    EXPECT_EQ(service.calls[0].replaces, 0u);
    // By the notification standard "default" is the action of a click on the notification itself;
    // click() sends the same key.
    EXPECT_NE(std::find(service.calls[0].actions.begin(), service.calls[0].actions.end(), "default"),
              service.calls[0].actions.end());

    // Let the answer with the service's id arrive, then show the same id again.
    spin_until([] { return false; }, std::chrono::milliseconds(100));
    // A body reaches the server escaped, so that markup in a message shows as text.
    chat.body = "Another <b>message</b> & <a href=\"x\">more</a>";
    ASSERT_TRUE(notifier->show(chat).ok());
    ASSERT_TRUE(spin_until([&] { return service.calls.size() == 2; }));
    // next_id is still 42 here, because a replacement draws no new id.
    EXPECT_EQ(service.calls[1].replaces, service.next_id);
    EXPECT_EQ(service.calls[1].body,
              "Another &lt;b&gt;message&lt;/b&gt; &amp; &lt;a href=&quot;x&quot;&gt;more&lt;/a&gt;");

    service.click(service.next_id);
    ASSERT_TRUE(spin_until([&] { return clicked.has_value(); }));
    // The service reported its own id 42, and the handler must get back the id of the application.
    EXPECT_EQ(clicked->id, 440920331);
    EXPECT_EQ(clicked->extra["url"], "/app/chat");
    // The handler gets the text as it was shown by the caller, not the escaped form sent to the
    // service.
    EXPECT_EQ(clicked->body, "Another <b>message</b> & <a href=\"x\">more</a>");

    // A click on a notification that is not ours is ignored.
    clicked.reset();
    // Ids start at 42 here, so 7 was never given out.
    service.click(7);
    spin_until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(clicked.has_value());
  }
  g_test_dbus_down(bus.get());
}

}  // namespace
}  // namespace velmora::gtk
