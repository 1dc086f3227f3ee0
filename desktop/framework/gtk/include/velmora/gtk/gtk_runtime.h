#pragma once
// Runs a built application on GTK 3 and WebKitGTK 4.1: the main loop, windows
// with their web views, the page bridge, and the embedded pages under the
// application's own origin.
#include <memory>
#include <string>

#include "velmora/framework/app_builder.h"
#include "velmora/framework/result.h"

namespace velmora::gtk {

// Scheme and origin under which the embedded pages are served.
inline constexpr const char* kAssetScheme = "velmora-ui";
inline constexpr const char* kAssetOrigin = "velmora-ui://localhost";

class GtkRuntime {
 public:
  virtual ~GtkRuntime() = default;
  // Runs the start-up hook, then the event loop. Ends the process: 0 when the
  // last window closed (or the hook opened none), 101 when the hook failed.
  [[noreturn]] virtual void run() = 0;
};

struct RuntimeOptions {
  // Test builds only: let WebKitWebDriver drive the windows.
  bool automation = false;
};

// The application's per-user data folder (the user data folder joined with the
// identifier), where its private files and web storage live. Empty when unknown.
std::string app_data_folder(const std::string& identifier);

// Settles the rendering policy where the machine's facts allow it before the
// display is open; when compositing is off it then also sets the engine's own
// switch for that (an environment variable its processes read). First thing in
// main(), before any other thread runs. Whatever it leaves open,
// build_gtk_runtime decides.
void prepare_rendering();

// Where no session bus is named, none is at its usual place and none can be
// started, tells GIO so (an environment variable its processes read), sparing
// the toolkit and the engine their attempts to start one before the first page.
// First thing in main(), before any other thread runs.
void prepare_session_bus();

// Initialises GTK ahead of build_gtk_runtime (which does it otherwise), so
// that the toolkit starts while other threads go on with their own start-up
// work. Main thread only; a display that cannot be opened is reported by
// build_gtk_runtime.
void open_display();

// Initialises GTK (never with the command line: GTK options such as
// --gtk-module would load code), the web context with its persistent data
// folder and the asset scheme, then the plugins in their order. Fails without
// a display.
fw::Result<std::unique_ptr<GtkRuntime>> build_gtk_runtime(std::unique_ptr<fw::Application> app,
                                                          RuntimeOptions options = {});

}  // namespace velmora::gtk
