// Placeholder until the main window lands.
#include "app/main_window.h"

namespace velmora {

fw::Result<void> ensure_main_window(fw::AppHandle&) { return {}; }
void show_main_window(fw::AppHandle&) {}

}  // namespace velmora
