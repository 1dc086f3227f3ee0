// The framework's own facilities reachable from pages: "event" (listen,
// unlisten, emit, emit_to), "app" (identity) and "window" (show, unminimize,
// set_focus of the calling window). Granted commands these do not implement
// answer "Command <key> not found".
#include <atomic>

#include "velmora/framework/app_info.h"
#include "velmora/framework/command_args.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

// Event names: letters, digits, "-", "/", ":" and "_", not empty.
bool valid_event_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

Result<std::string> event_name_arg(const InvokeRequest& request) {
  auto name = string_arg(request, "event");
  if (!name) return name;
  if (!valid_event_name(*name))
    return make_error(invalid_args_text(
        request.command, "event", "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`."));
  return name;
}

// Events the framework itself raises from outside input (links handed over by
// the operating system). A page must not be able to forge them: their native
// listeners act on the payload.
bool reserved_for_the_framework(const std::string& event) { return event.rfind("deep-link://", 0) == 0; }

void answer(Resolver& resolver, const Result<void>& result) {
  if (result) resolver.resolve(nullptr);
  else resolver.reject(result.error());
}

class EventFacility : public Plugin {
 public:
  std::string name() const override { return "event"; }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    if (command == "listen") {
      // Delivery goes to every web view; the page keeps its handlers by this id.
      auto event = event_name_arg(request);
      if (!event) return resolver.reject(event.error());
      return resolver.resolve(next_id_++);
    }
    if (command == "unlisten") {
      auto event = event_name_arg(request);
      if (!event) return resolver.reject(event.error());
      auto id = require_arg(request, "eventId");
      if (!id) return resolver.reject(id.error());
      if (!id->is_number_unsigned() && !(id->is_number_integer() && id->get<std::int64_t>() >= 0))
        return resolver.reject(invalid_args_text(request.command, "eventId", invalid_type_message(*id, "u32")));
      return resolver.resolve(nullptr);
    }
    if (command == "emit" || command == "emit_to") {
      auto event = event_name_arg(request);
      if (!event) return resolver.reject(event.error());
      if (reserved_for_the_framework(*event))
        return resolver.reject("The event " + *event + " is raised by the application only");
      const Json* given = optional_arg(request, "payload");
      Json payload = given ? *given : Json(nullptr);
      if (command == "emit_to") {
        auto target = string_arg(request, "target");
        if (!target) return resolver.reject(target.error());
        // Nothing to deliver to a window that does not exist.
        if (!app.has_window(*target)) return resolver.resolve(nullptr);
      }
      return answer(resolver, app.emit(*event, payload));
    }
    resolver.reject("Command event." + command + " not found");
  }

 private:
  std::atomic<std::uint32_t> next_id_{1};
};

class AppFacility : public Plugin {
 public:
  std::string name() const override { return "app"; }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest&, const Json&,
              Resolver resolver) override {
    if (command == "framework_version") return resolver.resolve(kFrameworkVersion);
    if (command == "supports_multiple_windows") return resolver.resolve(true);
    if (command == "bundle_type") return resolver.resolve(nullptr);  // not run from an installer bundle format
    if (command == "register_listener" || command == "remove_listener") return resolver.resolve(nullptr);
    if (command == "name" || command == "version" || command == "identifier") {
      auto info = app.state().get<AppInfo>();
      if (!info) return resolver.reject("The application information is not available");
      if (command == "name") return resolver.resolve(info->name);
      if (command == "version") return resolver.resolve(info->version);
      return resolver.resolve(info->identifier);
    }
    resolver.reject("Command app." + command + " not found");
  }
};

class WindowFacility : public Plugin {
 public:
  std::string name() const override { return "window"; }

  // Each operation acts on the calling window; a page cannot steer another one.
  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    const std::string& label = request.window_label;
    if (command == "show") return answer(resolver, app.show_window(label));
    if (command == "unminimize") return answer(resolver, app.unminimize_window(label));
    if (command == "set_focus") return answer(resolver, app.focus_window(label));
    resolver.reject("Command window." + command + " not found");
  }
};

}  // namespace

std::vector<std::unique_ptr<Plugin>> make_core_facility_plugins() {
  std::vector<std::unique_ptr<Plugin>> facilities;
  facilities.push_back(std::make_unique<EventFacility>());
  facilities.push_back(std::make_unique<AppFacility>());
  facilities.push_back(std::make_unique<WindowFacility>());
  return facilities;
}

}  // namespace velmora::fw
