/*
 * Describes the main window and brings it forward, creating it first when it does not exist.
 */
#include "app/main_window.h"

#include <iostream>

namespace velmora {

fw::WindowSpec main_window_spec() {
  fw::WindowSpec spec;
  spec.label = kMainWindowLabel;
  spec.url = "index.html";
  spec.title = "VELMORA";
  spec.background_color = "#172026";
  spec.width = 1280;
  spec.height = 860;
  // Smaller than the 1280 by 860 start size, so the window can be shrunk to 1024 by 700.
  spec.min_width = 1024;
  spec.min_height = 700;
  spec.resizable = true;
  spec.init_script = kDesktopFlagScript;
  // The time clock takes each punch's position from the web view.
  spec.granted_permissions = {fw::PagePermission::geolocation};
  return spec;
}

fw::Result<void> ensure_main_window(fw::AppHandle& app) {
  // An existing window is not given the spec again, since that is used for creation alone.
  if (!app.has_window(kMainWindowLabel)) {
    auto created = app.create_window(main_window_spec());
    if (!created) return created;
  }
  auto shown = app.show_window(kMainWindowLabel);
  if (!shown) return shown;
  return app.focus_window(kMainWindowLabel);
}

void show_main_window(fw::AppHandle& app) {
  auto result = ensure_main_window(app);
  if (!result) std::cerr << "Unable to show VELMORA window: " << result.error() << std::endl;
}

}  // namespace velmora
