#pragma once
// What application code may ask of the running framework. The GTK adapter
// implements it; tests use a fake that records calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "velmora/framework/json.h"
#include "velmora/framework/permission_policy.h"
#include "velmora/framework/result.h"

namespace velmora::fw {

struct WindowSpec {
  std::string label;
  std::string url;  // page path below the embedded origin ("index.html") or an absolute URL
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool resizable = true;
  std::string background_color;  // "#rrggbb"
  std::string init_script;       // top frame, document start, before page scripts
  // Device permissions the window's own embedded page is given; every other request is refused.
  std::vector<PagePermission> granted_permissions;
};

struct AppPaths {
  std::string data_dir;  // per-user application data folder (pending hand-off, window state, web data)
  std::string log_dir;   // per-user application log folder
};

using ListenerId = std::uint64_t;
using EventHandler = std::function<void(const Json& payload)>;

// Managed state: shared values registered once at build time, looked up by type.
class StateRegistry {
 public:
  template <typename T>
  void manage(std::shared_ptr<T> value) {
    values_[std::type_index(typeid(T))] = std::move(value);
  }
  template <typename T>
  std::shared_ptr<T> get() const {
    auto it = values_.find(std::type_index(typeid(T)));
    if (it == values_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Windows (main thread only).
  virtual bool has_window(const std::string& label) = 0;
  virtual Result<void> create_window(const WindowSpec& spec) = 0;
  virtual Result<void> show_window(const std::string& label) = 0;
  virtual Result<void> hide_window(const std::string& label) = 0;
  virtual Result<void> focus_window(const std::string& label) = 0;
  virtual Result<void> unminimize_window(const std::string& label) = 0;
  // Runs the page's print in the web view of that window; answers the failure text.
  virtual Result<void> print_webview(const std::string& label) = 0;

  // Events: emit reaches every web view and every native listener. Any thread.
  virtual Result<void> emit(const std::string& event, const Json& payload) = 0;
  virtual ListenerId listen(const std::string& event, EventHandler handler) = 0;
  virtual void unlisten(ListenerId id) = 0;

  // Folders derived from the application identifier.
  virtual Result<AppPaths> paths() = 0;

  // Execution: the main loop, the task pool and the blocking pool.
  // post_to_main answers false once the loop has ended.
  virtual bool post_to_main(std::function<void()> fn) = 0;
  virtual void spawn(std::function<void()> fn) = 0;
  virtual void spawn_blocking(std::function<void()> fn) = 0;

  virtual StateRegistry& state() = 0;
};

}  // namespace velmora::fw
