/*
 * Decides whether accelerated compositing is left to the engine or switched off, and words the
 * reason for the log. The checks form a chain in which the first match wins: an explicit setting,
 * environment requests for software rendering, the X server, then the render nodes. The decision
 * depends on the given facts alone; read_render_node_drivers can supply the last of them from the
 * file system.
 */
#include "velmora/framework/rendering_policy.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace velmora::fw {

namespace {

std::string lower_trimmed(std::string text) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
  // The reverse search stops at the last non-space character, and base() points just past it, so
  // "on \n" is cut to "on". Text of spaces alone is already empty by now.
  text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool truthy(const std::optional<std::string>& value) {
  if (!value) return false;
  std::string v = lower_trimmed(*value);
  // Anything outside this list counts as on, so "2" and "yes" are both true.
  return !v.empty() && v != "0" && v != "false" && v != "no" && v != "off";
}

// Kernel drivers whose render nodes have no 3D hardware behind them: Mesa
// renders on the CPU there just as it would without a node.
bool is_software_drm_driver(const std::string& driver) {
  return driver == "vgem" || driver == "vkms" || driver == "simpledrm";
}

}  // namespace

RenderingDecision decide_rendering(const RenderingFacts& facts) {
  if (facts.setting) {
    std::string v = lower_trimmed(*facts.setting);
    if (v == "on" || v == "1" || v == "true") return {true, true, std::string("forced by ") + kCompositingSetting};
    if (v == "off" || v == "0" || v == "false") return {false, true, std::string("forced by ") + kCompositingSetting};
    // "auto", empty or unknown: decide from the machine.
  }
  if (truthy(facts.libgl_always_software))
    return {false, false, "software rendering requested (LIBGL_ALWAYS_SOFTWARE)"};
  if (facts.gallium_driver) {
    std::string d = lower_trimmed(*facts.gallium_driver);
    if (d == "llvmpipe" || d == "softpipe" || d == "swr")
      return {false, false, "software renderer " + d + " requested (GALLIUM_DRIVER)"};
  }
  // An unknown answer (no value) decides nothing; just a known "no" switches compositing off.
  if (facts.x_server_direct_rendering && !*facts.x_server_direct_rendering)
    return {false, false, "the X server offers no direct rendering (a virtual display such as Xvfb)"};
  // One node with another driver is enough: "vgem" beside "i915" counts as a GPU, and so does a
  // node reported as "unknown".
  bool gpu = std::any_of(facts.render_node_drivers.begin(), facts.render_node_drivers.end(),
                         [](const std::string& d) { return !is_software_drm_driver(d); });
  if (!gpu) {
    return {false, false,
            facts.render_node_drivers.empty() ? "no DRI render device" : "only software DRI render devices"};
  }
  return {true, false, "a GPU render device is present"};
}

bool decision_stands_without_display(const RenderingDecision& decision) {
  // The display check can just turn compositing off. A decision that is already off, or forced,
  // cannot be changed by it, while an unforced "on" still can.
  return !decision.accelerated_compositing || decision.forced;
}

std::string rendering_log_line(const RenderingDecision& decision) {
  return std::string("VELMORA: accelerated compositing ") +
         (decision.accelerated_compositing ? "left to the engine" : "off") + " (" + decision.reason + ")";
}

std::vector<std::string> read_render_node_drivers(const std::string& dev_dri, const std::string& sys_class_drm) {
  namespace fs = std::filesystem;
  std::vector<std::string> drivers;
  std::error_code ec;
  fs::directory_iterator it(dev_dri, ec);
  // A missing or unreadable directory yields an empty list, which decide_rendering reports as no
  // render device.
  if (ec) return drivers;
  for (const auto& entry : it) {
    std::string node = entry.path().filename().string();
    // Keeps names such as renderD128 and skips card0.
    if (!node.starts_with("renderD")) continue;
    fs::path link = fs::path(sys_class_drm) / node / "device" / "driver";
    fs::path target = fs::read_symlink(link, ec);
    // A node whose driver cannot be read still stands for a device.
    drivers.push_back(ec ? std::string("unknown") : target.filename().string());
    ec.clear();
  }
  // Directory order is unspecified, so sorting makes the result repeatable. Two devices with the
  // same driver stay listed twice.
  std::sort(drivers.begin(), drivers.end());
  return drivers;
}

}  // namespace velmora::fw
