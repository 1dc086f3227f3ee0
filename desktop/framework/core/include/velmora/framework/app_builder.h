#pragma once
// Assembly of an application: managed state, plugins (initialised in insertion
// order), the application's command handler and the one-shot start-up hook.
// GUI-free; the GTK adapter takes the built Application and runs it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velmora/framework/app_handle.h"
#include "velmora/framework/assets.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/plugin.h"

namespace velmora::fw {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, R G B A
};

// What the framework needs from the application context.
struct FrameworkContext {
  std::string identifier;               // names the per-user folders
  std::string content_security_policy;  // completed per HTML response
  std::shared_ptr<AssetProvider> assets;
  std::shared_ptr<const CommandAccessTable> access_table;  // null refuses every call
  std::optional<RgbaImage> default_window_icon;
};

using SetupHook = std::function<Result<void>(AppHandle&)>;

class Application {
 public:
  StateRegistry& state() { return state_; }
  const FrameworkContext& context() const { return context_; }
  // A plugin or core facility by facility name, or null.
  Plugin* find_plugin(const std::string& facility) const;
  std::vector<std::string> plugin_names() const;
  const AppCommandHandler& command_handler() const { return handler_; }

  // Initialises the plugins in insertion order, then the core facilities;
  // stops at the first error ("plugin <name>: <error>").
  Result<void> init_plugins(AppHandle& app);
  // Runs the start-up hook once; later calls do nothing and succeed.
  Result<void> run_setup(AppHandle& app);
  // Tells every plugin, in insertion order, that the first page began to load; once.
  void notify_first_page(AppHandle& app);
  // Tells every plugin, in insertion order, that the event loop has ended.
  void notify_exit(AppHandle& app);

 private:
  friend class AppBuilder;
  Application() = default;

  StateRegistry state_;
  FrameworkContext context_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::vector<std::unique_ptr<Plugin>> core_facilities_;
  AppCommandHandler handler_;
  SetupHook setup_;
  bool first_page_ = false;
  bool exited_ = false;
};

class AppBuilder {
 public:
  template <typename T>
  AppBuilder& manage(std::shared_ptr<T> value) {
    state_.manage<T>(std::move(value));
    return *this;
  }
  AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
  // Replaces the default handler, which answers "Command <name> not found".
  AppBuilder& invoke_handler(AppCommandHandler handler);
  AppBuilder& setup(SetupHook hook);

  // Fails on a plugin name used twice, on a missing asset provider or identifier.
  Result<std::unique_ptr<Application>> build(FrameworkContext context);

 private:
  StateRegistry state_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  AppCommandHandler handler_;
  SetupHook setup_;
};

}  // namespace velmora::fw
