// The AppHandle over GTK: main loop, events, folders, execution and window
// operations. Decisions live in the framework core; this file translates.
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "gtk_internal.h"
#include "velmora/framework/exit_codes.h"
#include "velmora/framework/private_files.h"

namespace velmora::gtk {

namespace {
struct PostedJob {
  std::function<void()> fn;
};

gboolean run_posted(gpointer data) {
  auto* job = static_cast<PostedJob*>(data);
  try {
    job->fn();
  } catch (const std::exception& e) {
    std::cerr << "VELMORA: a main-loop job failed: " << e.what() << std::endl;
  }
  return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) { delete static_cast<PostedJob*>(data); }

#ifdef VELMORA_TEST_BUILD
using ApplicationInfo = GOwned<WebKitApplicationInfo, webkit_application_info_unref>;
#endif

fw::Result<fw::AppPaths> resolve_paths(const std::string& identifier) {
  std::string folder = app_data_folder(identifier);
  if (folder.empty()) return fw::make_error("the user data folder is unknown");
  std::filesystem::path data = folder;
  std::filesystem::path logs = data / "logs";
  // Private folders: the application keeps sign-in records here.
  if (!fw::ensure_private_dir(data.string()))
    return fw::make_error("cannot create or use the data folder " + data.string() + ": " + std::strerror(errno));
  if (::access(data.c_str(), W_OK) != 0)
    fw::report_once("data-folder", "the data folder " + data.string() +
                                       " is not writable: sign-in links and the window size cannot be kept");
  // The log folder only holds the sign-in log; without it the client still runs.
  if (!fw::ensure_private_dir(logs.string()))
    fw::report_once("handoff-log", "the sign-in log cannot be written in " + logs.string());
  return fw::AppPaths{data.string(), logs.string()};
}
}  // namespace

std::string app_data_folder(const std::string& identifier) {
  const char* base = g_get_user_data_dir();
  if (!base || !*base) return {};
  return (std::filesystem::path(base) / identifier).string();
}

// The command line never reaches GTK (see build_gtk_runtime); a second call
// of gtk_init_check only tries again to open a display that is not open.
void open_display() { gtk_init_check(nullptr, nullptr); }

GtkAppHandle::GtkAppHandle(std::unique_ptr<fw::Application> app, RuntimeOptions options)
    : app_(std::move(app)), options_(options) {}

GtkAppHandle::~GtkAppHandle() = default;

fw::Result<void> GtkAppHandle::init() {
  // GTK never sees the command line (see build_gtk_runtime).
  if (!gtk_init_check(nullptr, nullptr)) return fw::make_error("cannot open the display (GTK failed to initialise)");
  g_set_prgname(app_->context().identifier.c_str());
  g_set_application_name("VELMORA");
  accelerated_compositing_ = decide_accelerated_compositing();

  auto paths = resolve_paths(app_->context().identifier);
  if (!paths) return fw::make_error(paths.error());
  paths_ = *paths;

  // Persistent web storage (local storage, IndexedDB) under the data folder.
  std::string web_data = (std::filesystem::path(paths_.data_dir) / "webview").string();
  std::string web_cache = (std::filesystem::path(paths_.data_dir) / "webview-cache").string();
  auto data_manager = adopt_gobject(webkit_website_data_manager_new(
      "base-data-directory", web_data.c_str(), "base-cache-directory", web_cache.c_str(), nullptr));
  web_context_ = webkit_web_context_new_with_website_data_manager(data_manager.get());
  // The smallest cache model that keeps a resource once nothing uses it: with
  // none (the document viewer's), every module the page preloads is dropped
  // as soon as it arrives and requested again by its import, on the way to the
  // first screen.
  webkit_web_context_set_cache_model(web_context_, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
  auto server =
      std::make_shared<const fw::AssetServer>(app_->context().assets, app_->context().content_security_policy);
  register_asset_scheme(web_context_, server, *this);
  enable_body_carrier(web_context_);
  app_->context().assets->setup();

#ifdef VELMORA_TEST_BUILD
  if (options_.automation) {
    // WebKitWebDriver drives the windows this process opened itself.
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                       ApplicationInfo info(webkit_application_info_new());
                       webkit_application_info_set_name(info.get(), "VELMORA");
                       webkit_automation_session_set_application_info(session, info.get());
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                                          auto* self = static_cast<GtkAppHandle*>(d);
                                          // The window it wants is the one the start-up hook
                                          // opens (before the loop runs; run it here if not yet).
                                          if (!self->first_webview()) self->run_startup_hook();
                                          return self->first_webview();
                                        }),
                                        data);
                     }),
                     this);
  }
#endif

  // Handed to GTK once a window has drawn (see window_drawn).
  const auto& icon = app_->context().default_window_icon;
  icon_pending_ = icon && !icon->pixels.empty();

  fw::Application* application = app_.get();
  router_ = fw::make_command_router(fw::RouterDeps{
      app_->context().access_table.get(),
      kAssetOrigin,
      [application](const std::string& facility) { return application->find_plugin(facility); },
      app_->command_handler(),
  });

  auto plugins = app_->init_plugins(*this);
  if (!plugins) return plugins;
  window_state_ = fw::as_window_state_store(app_->find_plugin("window-state"));
  if (window_state_) {
    window_state_->set_restorer([this](const std::string& label, const fw::WindowState& state, unsigned flags) {
      post_to_main([this, label, state, flags] {
        if (NativeWindow* w = find_window(label)) apply_saved_state(*w, state, flags, 0, 0);
      });
    });
  }
  return {};
}

void GtkAppHandle::run() {
  // The start-up hook runs before the loop takes over: the window it opens
  // starts loading its page (and the engine its helper processes) at once,
  // rather than after the loop's first turn. What the hook posts to the main
  // loop runs once the loop is running.
  run_startup_hook();
  // Without a window nothing can end the loop: end the process as a closed window would.
  if (first_webview()) gtk_main();
  loop_ended_ = true;
  app_->notify_exit(*this);
  std::fflush(nullptr);
  // Worker threads may still wait on the network; the process ends here.
  _exit(fw::kExitOk);
}

void GtkAppHandle::run_startup_hook() {
  auto result = app_->run_setup(*this);  // runs once; later calls do nothing
  if (!result) fw::exit_startup_failure(fw::setup_failure_line(result.error()));
#ifdef VELMORA_TEST_BUILD
  // Tests of what is bound to one window get a second window on the embedded pages.
  const char* extra = g_getenv("VELMORA_TEST_EXTRA_WINDOW");
  if (extra && *extra && !has_window(extra)) {
    fw::WindowSpec spec;
    spec.label = extra;
    spec.url = "index.html";
    spec.title = std::string("VELMORA ") + extra;
    spec.width = 800;
    spec.height = 600;
    spec.resizable = true;
    if (create_window(spec)) show_window(extra);
  }
#endif
}

// Handing X the 256-pixel icon takes the main thread ≈15 ms, and even making
// its image ≈1 ms. Done before the first window is shown, it came before the
// event loop, the window's first frame and the engine's start of the page;
// done once a window has drawn, it waits for the loop's next quiet moment.
void GtkAppHandle::window_drawn() {
  if (!icon_pending_) return;
  icon_pending_ = false;
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<GtkAppHandle*>(data);
        const fw::RgbaImage& image = *self->app_->context().default_window_icon;
        GBytesRef bytes(g_bytes_new(image.pixels.data(), image.pixels.size()));
        auto icon = adopt_gobject(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, image.width,
                                                            image.height, image.width * 4));
        // GTK keeps references of its own. A window realised without a default
        // icon does not take one set later: each open window is given it.
        gtk_window_set_default_icon(icon.get());
        std::vector<GtkWindow*> open;
        {
          // Not held while GTK works: nothing it calls back may wait for the map.
          std::lock_guard lock(self->windows_mutex_);
          for (auto& [label, w] : self->windows_) open.push_back(w->window);
        }
        for (GtkWindow* window : open) gtk_window_set_icon(window, icon.get());
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void GtkAppHandle::register_window(std::unique_ptr<NativeWindow> window) {
  std::lock_guard lock(windows_mutex_);
  std::string label = window->label;
  windows_[label] = std::move(window);
}

void GtkAppHandle::window_destroyed(const std::string& label) {
  bool last;
  {
    std::lock_guard lock(windows_mutex_);
    windows_.erase(label);
    last = windows_.empty();
  }
  if (last) gtk_main_quit();
}

NativeWindow* GtkAppHandle::find_window(const std::string& label) {
  std::lock_guard lock(windows_mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

NativeWindow* GtkAppHandle::window_of(WebKitWebView* view) {
  std::lock_guard lock(windows_mutex_);
  for (auto& [label, w] : windows_)
    if (w->webview == view) return w.get();
  return nullptr;
}

WebKitWebView* GtkAppHandle::first_webview() {
  std::lock_guard lock(windows_mutex_);
  return windows_.empty() ? nullptr : windows_.begin()->second->webview;
}

bool GtkAppHandle::has_window(const std::string& label) { return find_window(label) != nullptr; }

fw::Result<void> GtkAppHandle::create_window(const fw::WindowSpec& spec) {
  if (has_window(spec.label)) return fw::make_error("a window labelled " + spec.label + " already exists");
#ifdef VELMORA_TEST_BUILD
  if (g_getenv("VELMORA_TEST_FAIL_WINDOW")) return fw::make_error("window creation refused (test build)");
#endif
  auto created = create_native_window(*this, spec);
  if (!created) return fw::make_error(created.error());
  return {};
}

namespace {
fw::Result<NativeWindow*> require_window(GtkAppHandle& app, const std::string& label) {
  NativeWindow* w = app.find_window(label);
  if (!w) return fw::make_error("window not found: " + label);
  return w;
}
}  // namespace

fw::Result<void> GtkAppHandle::show_window(const std::string& label) {
  auto w = require_window(*this, label);
  if (!w) return fw::make_error(w.error());
  gtk_widget_show_all(GTK_WIDGET((*w)->window));
  return {};
}

fw::Result<void> GtkAppHandle::hide_window(const std::string& label) {
  auto w = require_window(*this, label);
  if (!w) return fw::make_error(w.error());
  gtk_widget_hide(GTK_WIDGET((*w)->window));
  return {};
}

fw::Result<void> GtkAppHandle::focus_window(const std::string& label) {
  auto w = require_window(*this, label);
  if (!w) return fw::make_error(w.error());
  gtk_window_present((*w)->window);
  gtk_widget_grab_focus(GTK_WIDGET((*w)->webview));
  return {};
}

fw::Result<void> GtkAppHandle::unminimize_window(const std::string& label) {
  auto w = require_window(*this, label);
  if (!w) return fw::make_error(w.error());
  gtk_window_deiconify((*w)->window);
  return {};
}

fw::Result<void> GtkAppHandle::print_webview(const std::string& label) {
  if (!has_window(label)) return fw::make_error("window not found: " + label);
  bool posted = post_to_main([this, label] {
    // A print operation of our own rather than the page's window.print(): the
    // outcome (printed or cancelled) reaches the page either way.
    if (NativeWindow* w = find_window(label)) print_web_view(*w);
  });
  if (!posted) return fw::make_error("the event loop is closed");
  return {};
}

fw::Result<void> GtkAppHandle::emit(const std::string& event, const fw::Json& payload) {
  listeners_.dispatch(event, payload);
  std::string text = payload.dump(-1, ' ', false, fw::Json::error_handler_t::replace);
  bool posted = post_to_main([this, event, text] {
    std::vector<WebKitWebView*> views;
    {
      std::lock_guard lock(windows_mutex_);
      for (auto& [label, w] : windows_) views.push_back(w->webview);
    }
    for (auto* view : views) emit_to_webview(view, event, text);
  });
  if (!posted) return fw::make_error("the event loop is closed");
  return {};
}

fw::ListenerId GtkAppHandle::listen(const std::string& event, fw::EventHandler handler) {
  return listeners_.listen(event, std::move(handler));
}

void GtkAppHandle::unlisten(fw::ListenerId id) { listeners_.unlisten(id); }

fw::Result<fw::AppPaths> GtkAppHandle::paths() {
  if (paths_.data_dir.empty()) return fw::make_error("the application folders are not resolved yet");
  return paths_;
}

bool GtkAppHandle::post_to_main(std::function<void()> fn) {
  if (loop_ended_) return false;
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new PostedJob{std::move(fn)}, free_posted);
  return true;
}

void GtkAppHandle::spawn(std::function<void()> fn) { executor_.spawn(std::move(fn)); }
void GtkAppHandle::spawn_blocking(std::function<void()> fn) { executor_.spawn_blocking(std::move(fn)); }

fw::Result<std::unique_ptr<GtkRuntime>> build_gtk_runtime(std::unique_ptr<fw::Application> app,
                                                          RuntimeOptions options) {
  auto handle = std::make_unique<GtkAppHandle>(std::move(app), options);
  auto ready = handle->init();
  if (!ready) return fw::make_error(ready.error());
  return std::unique_ptr<GtkRuntime>(std::move(handle));
}

}  // namespace velmora::gtk
