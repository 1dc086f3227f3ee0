/*
 * Follows deep links from the command line to the page. Start arguments are filtered by scheme
 * when the plugin is made and initialised, and are then readable from native code and through the
 * "get_current" command. Links that reach the process later go out as an event instead.
 */
#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "velmora/framework/deep_link.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {
namespace {

using testing::FakeAppHandle;

TEST(DeepLinks, OnlyArgumentsOfTheConfiguredSchemesCount) {
  const std::vector<std::string> schemes{"velmora-app"};
  const std::vector<std::string> args{"velmora-app://authenticate?intent=abc",
                                      "--gtk-module=/tmp/x.so",
                                      "VELMORA-APP://verify-email?flow=1",
                                      "https://example.com/",
                                      "velmora-appx://authenticate",
                                      "",
                                      ":nothing",
                                      "velmora-app:"};
  // The scheme compares without regard to case and must match whole, so "velmora-appx" is out,
  // while "velmora-app:" with nothing after the colon still counts. Order and spelling stay as
  // given.
  EXPECT_EQ(filter_deep_links(args, schemes),
            (std::vector<std::string>{"velmora-app://authenticate?intent=abc", "VELMORA-APP://verify-email?flow=1",
                                      "velmora-app:"}));
}

TEST(DeepLinks, StartLinksAreOfferedOnceThePluginIsInitialised) {
  FakeAppHandle app;
  EXPECT_FALSE(deep_link_start_links(app).ok()) << "no plugin, no answer";

  auto plugin = make_deep_link_plugin({"velmora-app://authenticate?intent=abc", "stray"}, {"velmora-app"});
  EXPECT_EQ(plugin->name(), "deep-link");
  ASSERT_TRUE(plugin->init(app).ok());
  auto links = deep_link_start_links(app);
  ASSERT_TRUE(links.ok());
  EXPECT_EQ(*links, std::vector<std::string>{"velmora-app://authenticate?intent=abc"});

  Json answer;
  // The answer is read straight after handle returns, so the resolver has to run within the call.
  plugin->handle(app, "get_current", InvokeRequest{}, Json(), Resolver([&](bool, Json v) { answer = std::move(v); }));
  EXPECT_EQ(answer, Json::array({"velmora-app://authenticate?intent=abc"}));

  FakeAppHandle other;
  auto empty = make_deep_link_plugin({}, {"velmora-app"});
  ASSERT_TRUE(empty->init(other).ok());
  EXPECT_TRUE(deep_link_start_links(other)->empty());
  // answer still holds the array from the first app, so a null here proves that the resolver ran
  // and that no links means null, not an empty array.
  empty->handle(other, "get_current", InvokeRequest{}, Json(), Resolver([&](bool, Json v) { answer = std::move(v); }));
  EXPECT_TRUE(answer.is_null());
}

TEST(DeepLinks, ALinkReachingTheRunningProcessIsAnnouncedAsAList) {
  FakeAppHandle app;
  std::vector<Json> heard;
  app.listen(kDeepLinkEvent, [&](const Json& payload) { heard.push_back(payload); });
  // Even a single link travels inside an array, so listeners have one payload shape to handle.
  ASSERT_TRUE(deliver_deep_links(app, {"velmora-app://verify-email?flow=f&token=t"}).ok());
  ASSERT_EQ(app.emitted().size(), 1u);
  EXPECT_EQ(app.emitted()[0].event, "deep-link://new-url");
  EXPECT_EQ(app.emitted()[0].payload, Json::array({"velmora-app://verify-email?flow=f&token=t"}));
  ASSERT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace velmora::fw
