// What the machine can do for rendering, read once at start-up without
// creating any GL context: environment variables, the DRM render nodes and
// (on X11) one extension query to the server.
#include <iostream>
#include <optional>

#include "gtk_internal.h"
#include "velmora/framework/rendering_policy.h"
#include "velmora/gtk/gtk_runtime.h"

// Last: Xlib defines macros (None, True, Status) that other headers do not expect.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace velmora::gtk {

namespace {
std::optional<std::string> env(const char* name) {
  const char* value = g_getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

bool x_extension_present(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, name, &opcode, &event, &error) == True;
}

// Everything but the display's own facts.
fw::RenderingFacts facts_without_display() {
  fw::RenderingFacts facts;
  facts.setting = env(fw::kCompositingSetting);
  facts.libgl_always_software = env("LIBGL_ALWAYS_SOFTWARE");
  facts.gallium_driver = env("GALLIUM_DRIVER");
  facts.render_node_drivers = fw::read_render_node_drivers("/dev/dri", "/sys/class/drm");
  return facts;
}

// Written once by prepare_rendering, before any other thread runs.
std::optional<fw::RenderingDecision> settled_before_display;
}  // namespace

void prepare_rendering() {
  fw::RenderingDecision decision = fw::decide_rendering(facts_without_display());
  if (!fw::decision_stands_without_display(decision)) return;
  // A value the user gave the engine's switch is theirs to keep.
  if (!decision.accelerated_compositing && !g_getenv(fw::kEngineCompositingSwitch)) {
    set_for_engine(fw::kEngineCompositingSwitch, "1");
  }
  settled_before_display = decision;
}

bool decide_accelerated_compositing() {
  fw::RenderingDecision decision;
  if (settled_before_display) {
    decision = *settled_before_display;
  } else {
    fw::RenderingFacts facts = facts_without_display();
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) {
      Display* x = gdk_x11_display_get_xdisplay(display);
      facts.x_server_direct_rendering = x_extension_present(x, "DRI3") || x_extension_present(x, "DRI2");
    }
    decision = fw::decide_rendering(facts);
  }
  std::cerr << fw::rendering_log_line(decision) << std::endl;
  return decision.accelerated_compositing;
}

}  // namespace velmora::gtk
