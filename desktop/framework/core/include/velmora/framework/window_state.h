#pragma once
// Remembered window geometry, kept per window label in ".window-state.json" in
// the application data folder. The adapter reads a window's saved state when it
// creates the window and reports the current state while the window lives; the
// file is written when the event loop ends.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/framework/json.h"
#include "velmora/framework/plugin.h"

namespace velmora::fw {

inline constexpr unsigned kStateSize = 1;
inline constexpr unsigned kStatePosition = 2;
inline constexpr unsigned kStateMaximized = 4;
inline constexpr unsigned kStateVisible = 8;
inline constexpr unsigned kStateDecorations = 16;
inline constexpr unsigned kStateFullscreen = 32;
inline constexpr unsigned kStateAll = 63;
inline constexpr const char* kWindowStateFileName = ".window-state.json";

struct WindowState {
  int width = 0;  // inner size in logical pixels, as last seen un-maximized
  int height = 0;
  int x = 0;  // outer position
  int y = 0;
  bool has_position = false;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

using WindowStateMap = std::map<std::string, WindowState>;

// File form: {"<label>": {"width":…, "height":…, "x":…, "y":…, "maximized":…, …}}.
// Reading skips entries it cannot understand; an unreadable file reads as empty.
WindowStateMap parse_window_state_file(std::string_view text);
std::string serialize_window_state_file(const WindowStateMap& states);

// The window-state facility as the adapter sees it.
class WindowStateStore : public Plugin {
 public:
  virtual unsigned flags() const = 0;
  // Saved state of a window, or nothing on a first start.
  virtual std::optional<WindowState> saved_state(const std::string& label) = 0;
  // Latest state of a live window; written to the file at exit or on request.
  virtual void update_state(const std::string& label, const WindowState& state) = 0;
  // Writes the file now.
  virtual Result<void> save() = 0;
  // How "restore_state" re-applies a saved state to a live window (set by the adapter).
  virtual void set_restorer(std::function<void(const std::string& label, const WindowState&, unsigned flags)> fn) = 0;
};

inline WindowStateStore* as_window_state_store(Plugin* plugin) { return dynamic_cast<WindowStateStore*>(plugin); }

}  // namespace velmora::fw
