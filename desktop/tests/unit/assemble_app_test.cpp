// The application main() assembles: managed session, own commands, start-up
// hook and the plugins in their fixed order.
#include "app/assemble_app.h"

#include <gtest/gtest.h>

#include "support/fake_app_handle.h"

namespace velmora {
namespace {

// Gives build() a provider that is present but holds nothing, so this test does not depend on the
// generated web interface.
class NoAssets : public fw::AssetProvider {
 public:
  std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
  std::vector<fw::AssetEntry> entries() const override { return {}; }
  std::vector<std::string> csp_hashes(std::string_view) const override { return {}; }
};

TEST(AssembleApp, SessionCommandsHookAndPluginsInTheirOrder) {
  auto session = std::make_shared<NativeSession>();
  fw::AppBuilder builder;
  // The first argument is a link and the second is not; only the link may turn up among the start
  // links below.
  assemble_app(builder, session, {"velmora-app://verify-email?flow=f&token=t", "--gtk-module=x.so"}, {});
  // Counted before build(), so the number reflects assemble_app alone. One more or one fewer owner
  // changes how long the session lives.
  EXPECT_EQ(session.use_count(), 3) << "main's, the managed state's and the hook's";

  fw::FrameworkContext context;
  context.identifier = "com.velmora.operations";
  context.assets = std::make_shared<NoAssets>();
  auto app = builder.build(std::move(context));
  ASSERT_TRUE(app.ok()) << app.error();
  // An exact list, so a plugin that is added, lost or moved fails here.
  EXPECT_EQ((*app)->plugin_names(),
            (std::vector<std::string>{"deep-link", "notification", "http", "dialog", "fs", "process", "window-state"}));
  // Compares pointers: the state must hold this very session, not an equal one.
  EXPECT_EQ((*app)->state().get<NativeSession>(), session);

  testing::FakeAppHandle handle;
  ASSERT_TRUE((*app)->init_plugins(handle).ok());
  auto links = fw::deep_link_start_links(handle);
  ASSERT_TRUE(links.ok());
  EXPECT_EQ(*links, std::vector<std::string>{"velmora-app://verify-email?flow=f&token=t"});

  // The own commands are installed: the session's token is readable, unknown names are refused.
  fw::InvokeRequest request;
  request.window_label = "main";
  std::vector<std::pair<bool, fw::Json>> answers;
  // Each call gets a new resolver that appends to the same list, so the answers stand in the order
  // of the calls.
  auto resolver = [&] { return fw::Resolver([&](bool ok, fw::Json v) { answers.emplace_back(ok, std::move(v)); }); };
  // The fake handle has its own state, apart from the built app's, so the session must be
  // registered there before the command looks for it.
  handle.state().manage(session);
  request.command = "get_native_session";
  (*app)->command_handler()(handle, request, resolver());
  request.command = "no_such_command";
  (*app)->command_handler()(handle, request, resolver());
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].first);
  // No token was stored, and the key is still present with a null value.
  EXPECT_EQ(answers[0].second, (fw::Json{{"accessToken", nullptr}}));
  EXPECT_EQ(answers[1], std::make_pair(false, fw::Json("Command no_such_command not found")));
}

}  // namespace
}  // namespace velmora
