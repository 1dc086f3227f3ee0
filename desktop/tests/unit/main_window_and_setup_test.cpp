// The window "main" and the start-up hook, against a fake application handle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/setup_app.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora {
namespace {

using testing::FakeAppHandle;
using testing::TempDir;
using Ops = std::vector<std::string>;

// Fails only the one window operation named.
class FailingOpHandle : public FakeAppHandle {
 public:
  // The op is matched by its short name, "create", "show" or "focus"; any other text gives a
  // handle that behaves like the base one.
  explicit FailingOpHandle(std::string op, fw::AppPaths paths = {})
      : FakeAppHandle(std::move(paths)), op_(std::move(op)) {}
  // The create failure returns before the base call, so nothing is recorded and window_ops() stays
  // empty. Show and focus call the base first and then replace its result, so the refused
  // operation still appears in the list.
  fw::Result<void> create_window(const fw::WindowSpec& spec) override {
    if (op_ == "create") return fw::make_error("no display for the web view");
    return FakeAppHandle::create_window(spec);
  }
  fw::Result<void> show_window(const std::string& label) override {
    auto r = FakeAppHandle::show_window(label);
    if (op_ == "show") return fw::make_error("show refused");
    return r;
  }
  fw::Result<void> focus_window(const std::string& label) override {
    auto r = FakeAppHandle::focus_window(label);
    if (op_ == "focus") return fw::make_error("focus refused");
    return r;
  }

 private:
  std::string op_;
};

TEST(MainWindow, CreatedOnceWithItsSettingsThenShownAndFocused) {
  FakeAppHandle app;
  ASSERT_TRUE(ensure_main_window(app).ok());
  // The second call finds the window already there and adds just show and focus, which gives five
  // operations and not six.
  ASSERT_TRUE(ensure_main_window(app).ok());
  EXPECT_EQ(app.window_ops(), (Ops{"create:main", "show:main", "focus:main", "show:main", "focus:main"}));

  ASSERT_EQ(app.created_windows().size(), 1u);
  const fw::WindowSpec spec = app.created_windows()[0];
  EXPECT_EQ(spec.label, "main");
  EXPECT_EQ(spec.url, "index.html");
  EXPECT_EQ(spec.title, "VELMORA");
  EXPECT_EQ(spec.background_color, "#172026");
  EXPECT_EQ(std::make_pair(spec.width, spec.height), std::make_pair(1280, 860));
  EXPECT_EQ(std::make_pair(spec.min_width, spec.min_height), std::make_pair(1024, 700));
  EXPECT_TRUE(spec.resizable);
  EXPECT_EQ(spec.init_script, "window.__VELMORA_WINDOWS_DESKTOP__ = true;");
  // The length pins the script byte for byte: 7 for "window.", 27 for the flag name and 8 for " =
  // true;" make 42.
  EXPECT_EQ(spec.init_script.size(), 42u);
  // Comparing the whole vector means that one extra granted permission fails the test too.
  EXPECT_EQ(spec.granted_permissions, std::vector<fw::PagePermission>{fw::PagePermission::geolocation});
}

TEST(MainWindow, FailuresStopAtTheFailingStep) {
  const struct {
    const char* op;
    Ops ops;
    const char* error;
  } cases[] = {
      {"create", {}, "no display for the web view"},
      {"show", {"show:main"}, "show refused"},
      {"focus", {"show:main", "focus:main"}, "focus refused"},
  };
  for (const auto& c : cases) {
    FailingOpHandle app(c.op);
    auto result = ensure_main_window(app);
    ASSERT_FALSE(result.ok()) << c.op;
    EXPECT_EQ(result.error(), c.error);
    Ops ops = app.window_ops();
    // The "create:main" entry is taken out of the copy so that the table lists just what follows
    // creation. In the "create" case there is nothing to remove.
    std::erase(ops, "create:main");
    EXPECT_EQ(ops, c.ops) << c.op;
  }
}

// GetCapturedStderr also ends the capture, so the second half has to start its own.
TEST(MainWindow, ShowReportsAFailureOnlyOnStandardError) {
  FailingOpHandle app("show");
  ::testing::internal::CaptureStderr();
  show_main_window(app);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Unable to show VELMORA window: show refused\n");

  FakeAppHandle fine;
  ::testing::internal::CaptureStderr();
  show_main_window(fine);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Members are built in declaration order, and app takes its paths from dir, so dir must stay above
// it.
class SetupHook : public ::testing::Test {
 protected:
  TempDir dir;
  FakeAppHandle app{fw::AppPaths{dir.str(), (dir.path() / "logs").string()}};
  NativeSessionPtr session = std::make_shared<NativeSession>();

  // Call this before the hook runs, because the plugin puts the start links on the handle. A
  // failed ASSERT here leaves the helper but not the calling test.
  void start_links(const std::vector<std::string>& links) {
    auto plugin = fw::make_deep_link_plugin(links, {"velmora-app"});
    ASSERT_TRUE(plugin->init(app).ok());
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // hook looks for it.
  void write_pending(const std::string& text) { std::ofstream(dir.path() / "pending-native-handoff.json") << text; }
};

TEST_F(SetupHook, WithNeitherLinkNorRecordTheWindowIsShownAgain) {
  start_links({});
  auto hook = make_setup_hook(session);
  // One reference belongs to the fixture and one to the hook.
  EXPECT_EQ(session.use_count(), 2);
  ASSERT_TRUE(hook(app).ok());
  EXPECT_EQ(app.window_ops(), (Ops{"create:main", "show:main", "focus:main", "show:main", "focus:main"}));
  // Dropping the hook releases its own copy first, so the count that remains is the fixture plus
  // the link listener.
  hook = nullptr;
  EXPECT_EQ(session.use_count(), 1 + 1) << "only the link listener keeps a reference after the hook ran";
}

TEST_F(SetupHook, AWindowFailureEndsTheHookBeforeTheLinks) {
  // This handle is separate from the fixture's app, so start_links is not needed: the hook ends at
  // window creation.
  FailingOpHandle failing("create", fw::AppPaths{dir.str(), dir.str()});
  auto result = setup_app(failing, session);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "no display for the web view");
  EXPECT_EQ(failing.window_ops(), Ops{});
  EXPECT_EQ(session.use_count(), 1) << "no link listener was registered";
}

TEST_F(SetupHook, AnInvalidPendingRecordIsDroppedAndTheWindowShown) {
  start_links({"velmora-app://verify-email?flow=abc&token=def"});  // not a sign-in intent
  // The text is well-formed JSON with all three keys, but the values are far too short. That makes
  // the record invalid rather than unreadable, and an invalid one is deleted.
  write_pending(R"({"intent_id":"short","state":"s","verifier":"v"})");
  ASSERT_TRUE(setup_app(app, session).ok());
  EXPECT_EQ(app.window_ops(), (Ops{"create:main", "show:main", "focus:main", "show:main", "focus:main"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pending-native-handoff.json"));
}

}  // namespace
}  // namespace velmora
