/*
 * Builds RenderingFacts by hand, passes them to decide_rendering and compares the decision, its
 * log line and whether it already holds before a display is open. Most rows start from
 * gpu_machine() and change one field, so a failing row points at a single fact. The last test
 * covers where the driver names come from: it lays out device and sysfs folders under a temporary
 * root and reads them with read_render_node_drivers, which takes both paths as arguments.
 */
#include "velmora/framework/rendering_policy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace velmora::fw {
namespace {

struct RenderingCase {
  const char* name;
  RenderingFacts facts;
  bool accelerated;
  // True just for the settings "off" and "ON" in the rows below; "auto" and the unknown "maybe"
  // leave the decision to the machine's facts and so expect false.
  bool forced;
};

// The baseline that decides for acceleration: one hardware driver and a display with direct
// rendering. It returns by value, so each caller edits its own copy.
RenderingFacts gpu_machine() {
  RenderingFacts f;
  f.render_node_drivers = {"i915"};
  f.x_server_direct_rendering = true;
  return f;
}

TEST(RenderingPolicy, DecidesFromTheMachineUnlessTheSettingForcesIt) {
  // Takes the facts by value and returns the changed copy, which lets each table row state its one
  // difference inline.
  auto with = [](RenderingFacts f, auto change) {
    change(f);
    return f;
  };
  // An unset x_server_direct_rendering means unknown and does not stop acceleration; only an
  // explicit false does. Drivers are judged together: "vgem" alone gives no acceleration, while
  // "amdgpu" next to "vkms" does. The " SoftPipe " and "ON" rows require that case, and for the
  // driver also surrounding blanks, is ignored.
  const RenderingCase cases[] = {
      {"GPU on X11", gpu_machine(), true, false},
      {"GPU on Wayland", with(gpu_machine(), [](auto& f) { f.x_server_direct_rendering.reset(); }), true, false},
      {"no render node", with(gpu_machine(), [](auto& f) { f.render_node_drivers.clear(); }), false, false},
      {"only vgem", with(gpu_machine(), [](auto& f) { f.render_node_drivers = {"vgem"}; }), false, false},
      {"vkms beside a GPU",
       with(gpu_machine(),
            [](auto& f) {
              f.render_node_drivers = {"amdgpu", "vkms"};
            }),
       true, false},
      {"Xvfb on a GPU machine", with(gpu_machine(), [](auto& f) { f.x_server_direct_rendering = false; }), false,
       false},
      {"llvmpipe asked for", with(gpu_machine(), [](auto& f) { f.gallium_driver = "llvmpipe"; }), false, false},
      {"softpipe asked for", with(gpu_machine(), [](auto& f) { f.gallium_driver = " SoftPipe "; }), false, false},
      {"a hardware gallium driver", with(gpu_machine(), [](auto& f) { f.gallium_driver = "radeonsi"; }), true, false},
      {"LIBGL_ALWAYS_SOFTWARE=1", with(gpu_machine(), [](auto& f) { f.libgl_always_software = "1"; }), false, false},
      {"LIBGL_ALWAYS_SOFTWARE=0", with(gpu_machine(), [](auto& f) { f.libgl_always_software = "0"; }), true, false},
      {"forced off on a GPU", with(gpu_machine(), [](auto& f) { f.setting = "off"; }), false, true},
      {"forced on under Xvfb", RenderingFacts{"ON", std::nullopt, std::nullopt, {}, false}, true, true},
      {"auto under Xvfb", RenderingFacts{"auto", std::nullopt, std::nullopt, {}, false}, false, false},
      {"unknown setting value", with(gpu_machine(), [](auto& f) { f.setting = "maybe"; }), true, false},
  };
  for (const auto& c : cases) {
    RenderingDecision d = decide_rendering(c.facts);
    EXPECT_EQ(d.accelerated_compositing, c.accelerated) << c.name;
    EXPECT_EQ(d.forced, c.forced) << c.name;
    // The reason ends up in the log line, so every decision has to carry one, including the
    // unforced ones.
    EXPECT_FALSE(d.reason.empty()) << c.name;
  }
}

TEST(RenderingPolicy, OnlyAGpuLeftToTheEngineWaitsForTheDisplaysFacts) {
  // Before the display is open its facts are unknown; what is decided then
  // stands unless the display could still turn compositing off.
  auto without_display = [](RenderingFacts f) {
    f.x_server_direct_rendering.reset();
    return f;
  };
  // Default facts: no driver listed and the display unknown. The decision is already off, and the
  // display can only turn compositing off, so nothing it reports later would matter.
  RenderingFacts no_gpu;
  RenderingFacts forced_on;
  forced_on.setting = "on";
  RenderingFacts forced_off = gpu_machine();
  forced_off.setting = "off";
  RenderingFacts software = gpu_machine();
  software.libgl_always_software = "true";
  const struct {
    const char* name;
    RenderingFacts facts;
    bool stands;
  } cases[] = {
      {"no render node", no_gpu, true},
      {"software requested", without_display(software), true},
      {"forced off on a GPU", without_display(forced_off), true},
      {"forced on without a GPU", forced_on, true},
      {"a GPU, the display unknown", without_display(gpu_machine()), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decision_stands_without_display(decide_rendering(c.facts)), c.stands) << c.name;
  }
  // The case it waits for: the same GPU machine on a display without direct rendering.
  RenderingFacts xvfb_on_gpu = gpu_machine();
  xvfb_on_gpu.x_server_direct_rendering = false;
  EXPECT_FALSE(decide_rendering(xvfb_on_gpu).accelerated_compositing);
}

TEST(RenderingPolicy, LogLineSaysTheChoiceAndWhy) {
  // These facts list no render node either, yet the expected reason names the X server, so a
  // display without direct rendering has to win over a missing device when the reason is picked.
  RenderingFacts xvfb;
  xvfb.x_server_direct_rendering = false;
  EXPECT_EQ(rendering_log_line(decide_rendering(xvfb)),
            "VELMORA: accelerated compositing off (the X server offers no direct rendering (a virtual display such "
            "as Xvfb))");
  EXPECT_EQ(rendering_log_line(decide_rendering(gpu_machine())),
            "VELMORA: accelerated compositing left to the engine (a GPU render device is present)");
}

TEST(RenderingPolicy, ReadsTheDriverOfEachRenderNode) {
  namespace fs = std::filesystem;
  testing::TempDir temp;
  const fs::path& root = temp.path();
  fs::create_directories(root / "dev");
  fs::create_directories(root / "sys/renderD128/device");
  fs::create_directories(root / "sys/renderD129/device");
  fs::create_directories(root / "drivers/amdgpu");
  fs::create_directories(root / "drivers/vgem");
  // card0 must be left out because only the renderD nodes count: four files give three names. The
  // result is sorted by driver name and not by node, so amdgpu of renderD129 comes before vgem of
  // renderD128.
  for (const char* node : {"card0", "renderD128", "renderD129", "renderD130"}) std::ofstream(root / "dev" / node);
  // The driver's name is the last part of the link's target, here "vgem", so the target folders
  // can stay empty.
  fs::create_directory_symlink(root / "drivers/vgem", root / "sys/renderD128/device/driver");
  fs::create_directory_symlink(root / "drivers/amdgpu", root / "sys/renderD129/device/driver");

  // renderD130 has no sysfs entry: it still counts as a device of unknown kind.
  EXPECT_EQ(read_render_node_drivers((root / "dev").string(), (root / "sys").string()),
            (std::vector<std::string>{"amdgpu", "unknown", "vgem"}));
  // A missing device folder is an empty list rather than an error, the same answer as a machine
  // without render nodes.
  EXPECT_TRUE(read_render_node_drivers((root / "missing").string(), (root / "sys").string()).empty());
}

}  // namespace
}  // namespace velmora::fw
