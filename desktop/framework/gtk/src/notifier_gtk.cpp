// Desktop notifications through the notification service of the session bus
// (org.freedesktop.Notifications). Each notification carries a default action,
// so clicking it reports the notification to the action handler. A page id
// that is shown again replaces its earlier notification.
#include <gio/gio.h>

#include <cstdint>
#include <map>
#include <memory>

#include "velmora/gtk/facility_backends_gtk.h"
#include "velmora/gtk/glib_holders.h"

namespace velmora::gtk {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kDefaultAction = "default";

class DesktopNotifier : public fw::NotifierBackend, public std::enable_shared_from_this<DesktopNotifier> {
 public:
  ~DesktopNotifier() override {
    if (bus_ && subscription_) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
  }

  bool available() override { return connect(); }

  fw::Result<void> show(const fw::DesktopNotification& notification) override {
    if (!connect()) return fw::make_error("Desktop notifications are not available");
    guint32 replaces = 0;
    if (auto it = server_ids_.find(notification.id); it != server_ids_.end()) replaces = it->second;

    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", kDefaultAction);
    g_variant_builder_add(&actions, "s", "Open");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("velmora"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));

    // Notification servers may read the body as markup; the text is shown as it is, tags and all.
    GCharPtr body(g_markup_escape_text(notification.body.c_str(), -1));
    GVariant* args = g_variant_new("(susssasa{sv}i)", "VELMORA", replaces, "", notification.title.c_str(), body.get(),
                                   &actions, &hints, -1);
    struct Call {
      std::weak_ptr<DesktopNotifier> self;
      fw::DesktopNotification notification;
    };
    auto* call = new Call{weak_from_this(), notification};
    g_dbus_connection_call(
        bus_.get(), kService, kPath, kService, "Notify", args, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer user) {
          std::unique_ptr<Call> call(static_cast<Call*>(user));
          // Without an answer the notification cannot be replaced or clicked: nothing more to do.
          GVariantRef reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
          if (!reply) return;
          guint32 server_id = 0;
          g_variant_get(reply.get(), "(u)", &server_id);
          if (auto self = call->self.lock()) {
            self->server_ids_[call->notification.id] = server_id;
            self->shown_[server_id] = std::move(call->notification);
          }
        },
        call);
    return {};
  }

  void set_action_handler(std::function<void(const fw::DesktopNotification&)> handler) override {
    handler_ = std::move(handler);
  }

 private:
  bool connect() {
    if (tried_) return static_cast<bool>(bus_);
    tried_ = true;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus_) return false;
    subscription_ =
        g_dbus_connection_signal_subscribe(bus_.get(), kService, kService, nullptr, kPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &DesktopNotifier::on_signal, this, nullptr);
    return true;
  }

  static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                        GVariant* parameters, gpointer user) {
    auto* self = static_cast<DesktopNotifier*>(user);
    const std::string name = signal;
    if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
      guint32 id = 0;
      const gchar* action = nullptr;
      g_variant_get(parameters, "(u&s)", &id, &action);
      auto it = self->shown_.find(id);
      if (it != self->shown_.end() && self->handler_) self->handler_(it->second);
    } else if (name == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
      guint32 id = 0, reason = 0;
      g_variant_get(parameters, "(uu)", &id, &reason);
      auto it = self->shown_.find(id);
      if (it != self->shown_.end()) {
        // Some services close a notification right after its action; the
        // action arrives first, so forgetting it here loses nothing.
        self->server_ids_.erase(it->second.id);
        self->shown_.erase(it);
      }
    }
  }

  bool tried_ = false;
  GObjectRef<GDBusConnection> bus_;
  guint subscription_ = 0;
  std::map<std::int64_t, guint32> server_ids_;
  std::map<guint32, fw::DesktopNotification> shown_;
  std::function<void(const fw::DesktopNotification&)> handler_;
};

}  // namespace

std::shared_ptr<fw::NotifierBackend> make_desktop_notifier() { return std::make_shared<DesktopNotifier>(); }

}  // namespace velmora::gtk
