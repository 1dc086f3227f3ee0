// The page's notification facility. Acting on a notification brings the main
// window to the front and tells every page which notification it was.
#include <iostream>

#include "plugins/facility_args.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

using facility::invalid_arg;

constexpr const char* kActionEvent = "notification://action";
constexpr const char* kMainWindow = "main";

Json notification_json(const DesktopNotification& n) {
  return Json{{"id", n.id}, {"title", n.title}, {"body", n.body}, {"extra", n.extra}};
}

class NotificationPlugin : public Plugin {
 public:
  explicit NotificationPlugin(std::shared_ptr<NotifierBackend> backend) : backend_(std::move(backend)) {}

  std::string name() const override { return "notification"; }

  Result<void> init(AppHandle& app) override {
    if (!backend_) return {};
    AppHandle* handle = &app;
    backend_->set_action_handler([handle](const DesktopNotification& n) {
      Json payload = notification_json(n);
      handle->post_to_main([handle, payload] {
        // Each step is tried even when an earlier one fails.
        (void)handle->show_window(kMainWindow);
        (void)handle->unminimize_window(kMainWindow);
        (void)handle->focus_window(kMainWindow);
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
    if (command == "request_permission" || command == "permission_state")
      return resolver.resolve(granted() ? "granted" : "denied");
    if (command != "notify") return resolver.reject("Command " + key + " not found");

    const Json& args = request.args;
    std::string error;
    DesktopNotification n;
    auto title = facility::text_arg(args, key, "title", error);
    if (!title) return resolver.reject(error);
    n.title = *title;
    n.body = facility::optional_text_arg(args, key, "body", error).value_or("");
    if (!error.empty()) return resolver.reject(error);
    if (args.contains("id") && !args["id"].is_null()) {
      const Json& id = args["id"];
      if (!id.is_number_integer() || id.get<std::int64_t>() < 0 || id.get<std::int64_t>() > 0x7FFFFFFF)
        return resolver.reject(invalid_arg(key, "id", "expected an integer from 0 to 2147483647"));
      n.id = id.get<std::int64_t>();
    }
    if (args.contains("extra") && !args["extra"].is_null()) {
      if (!args["extra"].is_object()) return resolver.reject(invalid_arg(key, "extra", "expected an object"));
      n.extra = args["extra"];
    }
    if (!backend_) return resolver.reject("Desktop notifications are not available");
    auto backend = backend_;
    bool posted = app.post_to_main([backend, n, resolver]() mutable {
      auto shown = backend->show(n);
      if (shown) resolver.resolve(nullptr);
      else resolver.reject(shown.error());
    });
    if (!posted) resolver.reject("Desktop notifications are not available");
  }

 private:
  bool granted() { return backend_ && backend_->available(); }

  std::shared_ptr<NotifierBackend> backend_;
};

}  // namespace

std::unique_ptr<Plugin> make_notification_plugin(std::shared_ptr<NotifierBackend> backend) {
  return std::make_unique<NotificationPlugin>(std::move(backend));
}

}  // namespace velmora::fw
