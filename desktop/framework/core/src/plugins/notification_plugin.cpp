// The page's notification facility. Acting on a notification brings the
// application's main window (named by the application) to the front and tells
// every page which notification it was.
#include <iostream>

#include "velmora/framework/command_args.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

// Event name that pages listen for; the payload is the object built by notification_json.
constexpr const char* kActionEvent = "notification://action";

Json notification_json(const DesktopNotification& n) {
  return Json{{"id", n.id}, {"title", n.title}, {"body", n.body}, {"extra", n.extra}};
}

// Accepts a null backend: init then registers nothing, the permission commands answer as not
// granted, and notify is rejected. Window work and the backend's show call both go through
// post_to_main, so they run on the main loop and not on the thread that called in.
class NotificationPlugin : public Plugin {
 public:
  NotificationPlugin(std::string main_window, std::shared_ptr<NotifierBackend> backend)
      : main_window_(std::move(main_window)), backend_(std::move(backend)) {}

  std::string name() const override { return "notification"; }

  Result<void> init(AppHandle& app) override {
    if (!backend_) return {};
    AppHandle* handle = &app;
    // The window name is captured by value, so the handler does not need this plugin object. The
    // AppHandle is held as a plain pointer and must outlive the handler kept by the backend.
    backend_->set_action_handler([handle, window = main_window_](const DesktopNotification& n) {
      // The notification is just a reference here, so its content is copied into the payload
      // before the posted job runs later.
      Json payload = notification_json(n);
      handle->post_to_main([handle, window, payload] {
        // Each step is tried even when an earlier one fails.
        (void)handle->show_window(window);
        (void)handle->unminimize_window(window);
        (void)handle->focus_window(window);
        auto emitted = handle->emit(kActionEvent, payload);
        if (!emitted) std::cerr << "Unable to report a notification action: " << emitted.error() << "\n";
      });
    });
    return {};
  }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    const std::string key = "notification." + command;
    if (command == "is_permission_granted") return resolver.resolve(granted());
    // Nothing is prompted for: both commands report the backend's present state, as a string where
    // is_permission_granted gives a boolean.
    if (command == "request_permission" || command == "permission_state")
      return resolver.resolve(granted() ? "granted" : "denied");
    if (command != "notify") return resolver.reject("Command " + key + " not found");

    DesktopNotification n;
    auto title = string_arg(request, "title");
    if (!title) return resolver.reject(title.error());
    auto body = optional_string_arg(request, "body");
    if (!body) return resolver.reject(body.error());
    n.title = std::move(*title);
    n.body = body->value_or("");
    if (const Json* id = optional_arg(request, "id")) {
      // The type test comes first, so get is not reached for a string or a fraction. 2147483647
      // passes and 2147483648 is rejected.
      if (!id->is_number_integer() || id->get<std::int64_t>() < 0 || id->get<std::int64_t>() > 0x7FFFFFFF)
        return resolver.reject(invalid_args_text(key, "id", "expected an integer from 0 to 2147483647"));
      n.id = id->get<std::int64_t>();
    }
    if (const Json* extra = optional_arg(request, "extra")) {
      if (!extra->is_object()) return resolver.reject(invalid_args_text(key, "extra", "expected an object"));
      n.extra = *extra;
    }
    // Checked after the arguments, so a malformed call gets the same error with or without a
    // backend.
    if (!backend_) return resolver.reject("Desktop notifications are not available");
    auto backend = backend_;
    // The job owns copies of the backend pointer, the notification and the resolver, because
    // handle has returned by the time it runs.
    bool posted = app.post_to_main([backend, n, resolver]() mutable {
      auto shown = backend->show(n);
      if (shown) resolver.resolve(nullptr);
      else resolver.reject(shown.error());
    });
    // A refused post means the job will not answer, so the resolver copy kept here does.
    if (!posted) resolver.reject("Desktop notifications are not available");
  }

 private:
  bool granted() { return backend_ && backend_->available(); }

  std::string main_window_;
  std::shared_ptr<NotifierBackend> backend_;
};

}  // namespace

std::unique_ptr<Plugin> make_notification_plugin(std::string main_window, std::shared_ptr<NotifierBackend> backend) {
  return std::make_unique<NotificationPlugin>(std::move(main_window), std::move(backend));
}

}  // namespace velmora::fw
