#pragma once
#include "velmora/framework/app_handle.h"

namespace velmora {

inline constexpr const char* kMainWindowLabel = "main";
// Tells the page it runs in this desktop shell; top frame only, before page scripts.
inline constexpr const char* kDesktopFlagScript = "window.__VELMORA_WINDOWS_DESKTOP__ = true;";

// The settings of the window "main" on a first start (the remembered geometry
// replaces size and position later).
fw::WindowSpec main_window_spec();

// Gets or creates the window "main" on the embedded index page, then shows and focuses it.
fw::Result<void> ensure_main_window(fw::AppHandle& app);

// ensure_main_window; a failure is only reported on standard error.
void show_main_window(fw::AppHandle& app);

}  // namespace velmora
