#pragma once
// Whether web views composite their layers on the GPU. On a software renderer
// (llvmpipe, softpipe, no DRI device, a virtual X server) accelerated
// compositing costs far more than it saves: the first frame of a page takes
// hundreds of milliseconds and the web process holds extra buffers. The facts
// are gathered once at start-up with cheap reads (no GL context is created);
// the decision itself is pure so that every case is tested without a display.
#include <optional>
#include <string>
#include <vector>

namespace velmora::fw {

// The environment variable that forces the choice: "on", "off" or "auto".
inline constexpr const char* kCompositingSetting = "VELMORA_ACCELERATED_COMPOSITING";

// The engine's own switch for compositing, read when the engine starts and
// inherited by its helper processes. Set beside the per-view policy when
// compositing is off, it also spares the engine its GL set-up at start-up,
// which on a software renderer costs about a tenth of a second.
inline constexpr const char* kEngineCompositingSwitch = "WEBKIT_DISABLE_COMPOSITING_MODE";

struct RenderingFacts {
  std::optional<std::string> setting;                // value of kCompositingSetting, if set
  std::optional<std::string> libgl_always_software;  // LIBGL_ALWAYS_SOFTWARE, if set
  std::optional<std::string> gallium_driver;         // GALLIUM_DRIVER, if set
  // Kernel driver of each DRM render node (/dev/dri/renderD*); empty when there is none.
  std::vector<std::string> render_node_drivers;
  // On X11: whether the server offers direct rendering (DRI2 or DRI3). Xvfb does not.
  std::optional<bool> x_server_direct_rendering;
};

struct RenderingDecision {
  bool accelerated_compositing = true;  // true: the engine's default policy stays
  bool forced = false;                  // decided by the setting
  std::string reason;
};

RenderingDecision decide_rendering(const RenderingFacts& facts);

// Whether a decision taken before the display is open (facts without
// x_server_direct_rendering) stands: "off" does, since the display's facts can
// only turn compositing off as well, and so does anything the setting forced.
bool decision_stands_without_display(const RenderingDecision& decision);

// The one line the shell logs about the choice.
std::string rendering_log_line(const RenderingDecision& decision);

// Drivers of the render nodes under `dev_dri` ("/dev/dri"), read from
// `sys_class_drm` ("/sys/class/drm"): a handful of directory reads.
std::vector<std::string> read_render_node_drivers(const std::string& dev_dri, const std::string& sys_class_drm);

}  // namespace velmora::fw
