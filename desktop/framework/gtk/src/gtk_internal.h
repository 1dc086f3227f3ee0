#pragma once
// Shared between the adapter's files; nothing outside framework/gtk sees it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "velmora/framework/app_builder.h"
#include "velmora/framework/assets.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/event_listeners.h"
#include "velmora/framework/executor.h"
#include "velmora/framework/window_state.h"
#include "velmora/gtk/glib_holders.h"
#include "velmora/gtk/gtk_runtime.h"

namespace velmora::gtk {

class GtkAppHandle;

struct NativeWindow {
  std::string label;
  std::string fallback_title;
  GtkWindow* window = nullptr;
  WebKitWebView* webview = nullptr;
  GtkAppHandle* owner = nullptr;
  fw::WindowState state;                                // last seen geometry
  std::uint64_t document = 0;                           // counts the page loads of the web view (main thread only)
  std::vector<fw::PagePermission> granted_permissions;  // from the window's spec
};

// Serves the embedded pages on the web context (asset_scheme.cpp).
// and the HTTP facility's body addresses below it.
void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const fw::AssetServer> server, GtkAppHandle& app);

// Page bridge: message handler with reply, and events into the page (script_bridge.cpp).
void attach_script_bridge(NativeWindow& window, WebKitUserContentManager* manager);
void emit_to_webview(WebKitWebView* view, const std::string& event, const std::string& payload_json);

// Bodies handed over whole through the web-process extension, where it is
// installed next to the executable (body_carrier.cpp): the first before any web
// view exists, the second for each window.
void enable_body_carrier(WebKitWebContext* context);
void attach_body_carrier(NativeWindow& window);

// Whether web views may composite on the GPU; decided once and logged (rendering_facts.cpp).
bool decide_accelerated_compositing();
// Sets a variable in the shell's own environment for its engine and the
// engine's helper processes, which inherit it; before any other thread runs
// (engine_environment.cpp).
void set_for_engine(const char* name, const char* value);
// A launch context for the programs the shell starts, without what the shell
// set in its own environment for its engine (engine_environment.cpp).
GAppLaunchContext* new_launch_context();

// Printing a web view's page: the print dialog run by the shell, "afterprint"
// delivered after a print and after a cancelled dialog (printing.cpp). The first
// serves the page's own window.print(), the second the shell's print command.
void attach_print_handling(NativeWindow& w);
void print_web_view(NativeWindow& w);

// Window creation and behaviour (windows.cpp).
fw::Result<NativeWindow*> create_native_window(GtkAppHandle& app, const fw::WindowSpec& spec);
void apply_saved_state(NativeWindow& w, const fw::WindowState& s, unsigned flags, int min_w, int min_h);

class GtkAppHandle : public fw::AppHandle, public GtkRuntime {
 public:
  GtkAppHandle(std::unique_ptr<fw::Application> app, RuntimeOptions options);
  ~GtkAppHandle() override;

  fw::Result<void> init();
  [[noreturn]] void run() override;

  bool has_window(const std::string& label) override;
  fw::Result<void> create_window(const fw::WindowSpec& spec) override;
  fw::Result<void> show_window(const std::string& label) override;
  fw::Result<void> hide_window(const std::string& label) override;
  fw::Result<void> focus_window(const std::string& label) override;
  fw::Result<void> unminimize_window(const std::string& label) override;
  fw::Result<void> print_webview(const std::string& label) override;

  fw::Result<void> emit(const std::string& event, const fw::Json& payload) override;
  fw::ListenerId listen(const std::string& event, fw::EventHandler handler) override;
  void unlisten(fw::ListenerId id) override;

  fw::Result<fw::AppPaths> paths() override;

  bool post_to_main(std::function<void()> fn) override;
  void spawn(std::function<void()> fn) override;
  void spawn_blocking(std::function<void()> fn) override;

  fw::StateRegistry& state() override { return app_->state(); }

  // For the adapter's own files.
  fw::Application& application() { return *app_; }
  fw::CommandRouter& router() { return *router_; }
  WebKitWebContext* web_context() { return web_context_; }
  const RuntimeOptions& options() const { return options_; }
  bool accelerated_compositing() const { return accelerated_compositing_; }
  fw::WindowStateStore* window_state_store() const { return window_state_; }
  void register_window(std::unique_ptr<NativeWindow> window);
  // Runs the application's start-up hook unless it ran already; a failure ends the process.
  void run_startup_hook();
  void window_destroyed(const std::string& label);
  // A window drew its first frame: the application's icon follows (see window_drawn).
  void window_drawn();
  NativeWindow* find_window(const std::string& label);
  NativeWindow* window_of(WebKitWebView* view);
  // The web view an automation session drives: the first window's.
  WebKitWebView* first_webview();

 private:
  std::unique_ptr<fw::Application> app_;
  RuntimeOptions options_;
  fw::AppPaths paths_;
  WebKitWebContext* web_context_ = nullptr;
  std::shared_ptr<fw::CommandRouter> router_;
  fw::WindowStateStore* window_state_ = nullptr;
  fw::EventListeners listeners_;
  fw::Executor executor_;
  std::atomic<bool> loop_ended_{false};
  bool accelerated_compositing_ = true;
  bool icon_pending_ = false;  // the application has an icon, not yet handed to GTK
  std::mutex windows_mutex_;   // guards the map's shape; windows are used on the main thread
  std::map<std::string, std::unique_ptr<NativeWindow>> windows_;
};

}  // namespace velmora::gtk
