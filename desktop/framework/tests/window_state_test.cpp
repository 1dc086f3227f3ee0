/*
 * Checks the window-state file format and the plugin that keeps it, using a temporary folder and a
 * fake application. The first two tests give text and state maps straight to the parser and
 * serialiser. The other two take a plugin through init, then store access or page commands, then
 * on_exit, and look at what lands on disk. Commands go through call, which turns the resolver's
 * answer into a return value.
 */
#include "velmora/framework/window_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {
namespace {

using testing::FakeAppHandle;
using testing::TempDir;

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Works only for commands that settle before handle returns, since the resolver writes into locals
// of this function. The request carries the full name, such as window-state.filename, while handle
// is also given the short one.
Json call(Plugin& plugin, AppHandle& app, const std::string& command, Json args = Json::object(), bool* ok = nullptr) {
  InvokeRequest request;
  request.command = "window-state." + command;
  request.args = std::move(args);
  Json answer;
  bool settled_ok = false;
  plugin.handle(app, command, request, Json(), Resolver([&](bool o, Json v) {
                  settled_ok = o;
                  answer = std::move(v);
                }));
  if (ok) *ok = settled_ok;
  return answer;
}

TEST(WindowStateFile, RoundTripsEveryKindOfState) {
  WindowStateMap states;
  states["main"] = WindowState{1400, 900, 40, 30, true, true, true, false, false};
  states["account"] = WindowState{800, 600, 0, 0, false, false, false, false, true};
  EXPECT_EQ(parse_window_state_file(serialize_window_state_file(states)), states);
}

TEST(WindowStateFile, UnreadableContentIsSkipped) {
  // Each number is how many windows survive parsing. A negative width drops its entry, yet the
  // text width "wide" does not, so the last case still counts 2.
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0},
      {"not json", 0},
      {"[1,2]", 0},
      {R"({"main": 5})", 0},
      {R"({"main": {"width": -3, "height": 10}})", 0},
      {R"({"main": {"width": "wide", "height": 700}, "other": {"width": 900, "height": 700}})", 2},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(parse_window_state_file(text).size(), count) << text;
  auto partial = parse_window_state_file(R"({"main": {"width": 900, "height": 700, "x": 5}})");
  EXPECT_FALSE(partial["main"].has_position) << "a position needs both coordinates";
}

TEST(WindowStatePlugin, RestoresFromTheFileAndWritesItWhenTheLoopEnds) {
  TempDir dir;
  const auto file = dir.path() / ".window-state.json";
  {
    // The inner scope closes the stream, so the text is on disk before init reads it.
    std::ofstream out(file);
    out << R"({"main": {"width": 1500, "height": 950, "x": 10, "y": 20, "maximized": true}})";
  }
  FakeAppHandle app(AppPaths{dir.str(), dir.str()});
  auto plugin = make_window_state_plugin(kStateAll);
  ASSERT_EQ(plugin->name(), "window-state");
  ASSERT_TRUE(plugin->init(app).ok());
  auto* store = as_window_state_store(plugin.get());
  ASSERT_NE(store, nullptr);
  // 63 is binary 111111: kStateAll sets the six lowest flag bits.
  EXPECT_EQ(store->flags(), 63u);

  auto saved = store->saved_state("main");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 1500);
  EXPECT_TRUE(saved->maximized);
  EXPECT_TRUE(saved->has_position);
  EXPECT_FALSE(store->saved_state("account"));

  // Replaces the entry read at init, so after on_exit the file must hold width 1300 instead of
  // 1500 and maximized must have turned false.
  store->update_state("main", WindowState{1300, 880, 70, 80, true, false, true, true, false});
  plugin->on_exit(app);
  auto written = parse_window_state_file(read(file));
  EXPECT_EQ(written["main"].width, 1300);
  EXPECT_EQ(written["main"].x, 70);
  EXPECT_FALSE(written["main"].maximized);
  EXPECT_EQ(call(*plugin, app, "filename"), ".window-state.json");
}

TEST(WindowStatePlugin, CommandsAndAMissingDataFolder) {
  TempDir dir;
  FakeAppHandle app(AppPaths{(dir.path() / "nested" / "data").string(), dir.str()});
  auto plugin = make_window_state_plugin(kStateSize | kStatePosition);
  ASSERT_TRUE(plugin->init(app).ok());
  bool ok = false;
  EXPECT_TRUE(call(*plugin, app, "save_window_state", Json::object(), &ok).is_null());
  EXPECT_TRUE(ok);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "nested" / "data" / ".window-state.json"))
      << "the data folder is created on demand";
  // An unknown command is refused with a text, not left unanswered, and ok turns from true to
  // false.
  EXPECT_EQ(call(*plugin, app, "forget", Json::object(), &ok), "Command window-state.forget not found");
  EXPECT_FALSE(ok);

  // Without folders nothing is remembered, and the exit still succeeds.
  FakeAppHandle no_paths;
  no_paths.fail_paths("no home");
  auto other = make_window_state_plugin(kStateAll);
  EXPECT_TRUE(other->init(no_paths).ok());
  other->on_exit(no_paths);
  // The explicit command reports the failure that on_exit above passes over.
  call(*other, no_paths, "save_window_state", Json::object(), &ok);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace velmora::fw
