#pragma once
#include "velmora/framework/app_handle.h"

namespace velmora {

// Gets or creates the window "main" on the embedded index page, then shows and focuses it.
fw::Result<void> ensure_main_window(fw::AppHandle& app);

// ensure_main_window; a failure is only reported on standard error.
void show_main_window(fw::AppHandle& app);

}  // namespace velmora
