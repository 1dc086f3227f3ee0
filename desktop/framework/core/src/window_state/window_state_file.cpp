/*
 * Converts between JSON text and a map of window states keyed by label. Reading is lenient: a
 * mistyped field keeps its WindowState default, and an entry that is not an object is skipped
 * without losing the others. Writing uses the same keys that reading looks for.
 */
#include "velmora/framework/window_state.h"

namespace velmora::fw {

namespace {
template <typename T>
void read_field(const Json& obj, const char* key, T& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->get<bool>();
  } else {
    if (it->is_number_integer()) {
      auto v = it->get<long long>();
      if (v >= -1000000 && v <= 1000000) out = static_cast<T>(v);
    }
  }
}
}  // namespace

WindowStateMap parse_window_state_file(std::string_view text) {
  WindowStateMap out;
  // Without exceptions, malformed text gives a discarded value, which is not an object, so the
  // caller gets an empty map.
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return out;
  for (const auto& [label, entry] : doc.items()) {
    if (!entry.is_object()) continue;
    WindowState s;
    read_field(entry, "width", s.width);
    read_field(entry, "height", s.height);
    if (entry.contains("x") && entry.contains("y")) {
      read_field(entry, "x", s.x);
      read_field(entry, "y", s.y);
      s.has_position = entry["x"].is_number_integer() && entry["y"].is_number_integer();
    }
    read_field(entry, "maximized", s.maximized);
    read_field(entry, "visible", s.visible);
    read_field(entry, "decorated", s.decorated);
    read_field(entry, "fullscreen", s.fullscreen);
    // A negative size drops the whole entry, not just that field.
    if (s.width < 0 || s.height < 0) continue;
    out[label] = s;
  }
  return out;
}

std::string serialize_window_state_file(const WindowStateMap& states) {
  Json doc = Json::object();
  for (const auto& [label, s] : states) {
    Json entry = {{"width", s.width},     {"height", s.height},       {"maximized", s.maximized},
                  {"visible", s.visible}, {"decorated", s.decorated}, {"fullscreen", s.fullscreen}};
    // Coordinates are written as a pair or left out, matching the parser, which ignores one
    // without the other.
    if (s.has_position) {
      entry["x"] = s.x;
      entry["y"] = s.y;
    }
    doc[label] = entry;
  }
  return doc.dump(2) + "\n";
}

}  // namespace velmora::fw
