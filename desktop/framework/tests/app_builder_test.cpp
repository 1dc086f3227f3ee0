/*
 * Builds applications from small plugins and drives them through initialisation, first page, exit,
 * commands and the startup hook. Plugins write each step into a journal that the test owns, so the
 * order across plugins can be read from one list. The tests start from context(), which holds just
 * enough for build() to succeed, and the error cases spoil one thing at a time. A FakeAppHandle
 * takes the place of a running application, so no window or event loop is needed.
 */
#include "velmora/framework/app_builder.h"

#include <gtest/gtest.h>

#include "support/fake_app_handle.h"

namespace velmora::fw {
namespace {

using testing::FakeAppHandle;

// Satisfies the builder's demand for an asset provider without serving anything, as these tests
// load no page.
class EmptyAssets : public AssetProvider {
 public:
  std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
  std::vector<AssetEntry> entries() const override { return {}; }
  std::vector<std::string> csp_hashes(std::string_view) const override { return {}; }
};

// Records init and exit calls into a shared journal.
class JournalPlugin : public Plugin {
 public:
  // The journal is borrowed and must outlive the plugin, which is why the tests declare it before
  // the builder. An empty init_error means that init succeeds.
  JournalPlugin(std::string name, std::vector<std::string>* journal, std::string init_error = {})
      : name_(std::move(name)), journal_(journal), init_error_(std::move(init_error)) {}
  std::string name() const override { return name_; }
  Result<void> init(AppHandle&) override {
    // Written before the error is returned, so that a failed attempt shows in the journal too.
    journal_->push_back("init:" + name_);
    if (!init_error_.empty()) return make_error(init_error_);
    return {};
  }
  void handle(AppHandle&, const std::string&, const InvokeRequest&, const Json&, Resolver r) override {
    r.resolve(name_);
  }
  void on_first_page(AppHandle&) override { journal_->push_back("page:" + name_); }
  void on_exit(AppHandle&) override { journal_->push_back("exit:" + name_); }

 private:
  std::string name_;
  std::vector<std::string>* journal_;
  std::string init_error_;
};

// Identifier and assets are both required: BuildErrors takes away one or the other and expects
// build() to refuse.
FrameworkContext context() {
  FrameworkContext c;
  c.identifier = "com.velmora.operations";
  c.assets = std::make_shared<EmptyAssets>();
  return c;
}

std::vector<std::string> only_prefixed(const std::vector<std::string>& journal, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journal) {
    // rfind from position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the entry.
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  }
  return out;
}

TEST(AppBuilder, InitialisesAndStopsPluginsInInsertionOrder) {
  std::vector<std::string> journal;
  AppBuilder builder;
  // The names are not in alphabetical order, so sorting them anywhere on the way would fail the
  // comparisons below.
  for (const char* name : {"deep-link", "notification", "http", "dialog", "fs", "process", "window-state"}) {
    builder.plugin(std::make_unique<JournalPlugin>(name, &journal));
  }
  auto app = builder.build(context());
  ASSERT_TRUE(app.ok()) << app.error();
  EXPECT_EQ((*app)->plugin_names(),
            (std::vector<std::string>{"deep-link", "notification", "http", "dialog", "fs", "process", "window-state"}));

  FakeAppHandle handle;
  ASSERT_TRUE((*app)->init_plugins(handle).ok());
  EXPECT_EQ(only_prefixed(journal, "init:"),
            (std::vector<std::string>{"init:deep-link", "init:notification", "init:http", "init:dialog", "init:fs",
                                      "init:process", "init:window-state"}));
  (*app)->notify_first_page(handle);
  (*app)->notify_first_page(handle);  // later pages are not the first
  // Two notifications with seven plugins still leave seven entries, not fourteen.
  EXPECT_EQ(only_prefixed(journal, "page:").size(), 7u);
  EXPECT_EQ(only_prefixed(journal, "page:").front(), "page:deep-link");
  (*app)->notify_exit(handle);
  (*app)->notify_exit(handle);  // the loop ends once
  EXPECT_EQ(only_prefixed(journal, "exit:").size(), 7u);
  EXPECT_EQ(only_prefixed(journal, "exit:").front(), "exit:deep-link");

  EXPECT_NE((*app)->find_plugin("http"), nullptr);
  // An unknown name gives null and no error, so callers have to check the pointer.
  EXPECT_EQ((*app)->find_plugin("updater"), nullptr);
}

TEST(AppBuilder, AFailingPluginStopsInitialisationAndIsNamed) {
  std::vector<std::string> journal;
  AppBuilder builder;
  builder.plugin(std::make_unique<JournalPlugin>("first", &journal));
  builder.plugin(std::make_unique<JournalPlugin>("broken", &journal, "no folder"));
  builder.plugin(std::make_unique<JournalPlugin>("never", &journal));
  auto app = builder.build(context());
  ASSERT_TRUE(app.ok());
  FakeAppHandle handle;
  auto result = (*app)->init_plugins(handle);
  ASSERT_FALSE(result.ok());
  // The plugin returned only "no folder"; the application puts the plugin's name in front.
  EXPECT_EQ(result.error(), "plugin broken: no folder");
  // "broken" appears because it was tried, and "never" is missing because the first failure ends
  // the round.
  EXPECT_EQ(only_prefixed(journal, "init:"), (std::vector<std::string>{"init:first", "init:broken"}));
}

TEST(AppBuilder, BuildErrors) {
  struct Case {
    const char* name;
    // Changes the builder or the context, both otherwise valid, just before build().
    std::function<void(AppBuilder&, FrameworkContext&)> arrange;
    std::string error;
  };
  std::vector<std::string> journal;
  const Case cases[] = {
      {"duplicate plugin",
       [&](AppBuilder& b, FrameworkContext&) {
         // Registering the same name twice goes through here; the error comes out of build().
         b.plugin(std::make_unique<JournalPlugin>("http", &journal));
         b.plugin(std::make_unique<JournalPlugin>("http", &journal));
       },
       "plugin http is registered twice"},
      {"no assets", [](AppBuilder&, FrameworkContext& c) { c.assets.reset(); }, "no asset provider"},
      {"no identifier", [](AppBuilder&, FrameworkContext& c) { c.identifier.clear(); },
       "the application identifier is empty"},
  };
  for (const auto& c : cases) {
    // A fresh builder and context for each case keep one case's damage out of the next.
    AppBuilder builder;
    FrameworkContext ctx = context();
    c.arrange(builder, ctx);
    auto app = builder.build(std::move(ctx));
    ASSERT_FALSE(app.ok()) << c.name;
    EXPECT_EQ(app.error(), c.error) << c.name;
  }
}

TEST(AppBuilder, ManagedStateAndTheDefaultCommandHandler) {
  struct Session {
    int value = 7;
  };
  auto session = std::make_shared<Session>();
  AppBuilder builder;
  builder.manage(session);
  auto app = builder.build(context());
  ASSERT_TRUE(app.ok());
  // State is looked up by its type and comes back as the same shared object, not a copy.
  EXPECT_EQ((*app)->state().get<Session>(), session);

  FakeAppHandle handle;
  InvokeRequest request;
  request.command = "sign_in_windows";
  // Optional, so that a missing answer can be told from a refusal.
  std::optional<std::pair<bool, Json>> answer;
  (*app)->command_handler()(handle, request, Resolver([&](bool ok, Json v) { answer.emplace(ok, std::move(v)); }));
  // No loop is turned in between, so the handler must have answered before it returned.
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->first);
  EXPECT_EQ(answer->second, "Command sign_in_windows not found");
}

TEST(AppBuilder, TheStartupHookRunsOnceAndReleasesWhatItHolds) {
  auto held = std::make_shared<int>(1);
  int runs = 0;
  AppBuilder builder;
  builder.setup([held, &runs](AppHandle&) -> Result<void> {
    ++runs;
    return make_error("window failed");
  });
  auto app = builder.build(context());
  ASSERT_TRUE(app.ok());
  // One reference is the test's own and the other is the copy captured by the hook.
  EXPECT_EQ(held.use_count(), 2);

  FakeAppHandle handle;
  auto first = (*app)->run_setup(handle);
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error(), "window failed");
  // The hook was used up by the first run even though it failed, so a second run succeeds without
  // calling it.
  EXPECT_TRUE((*app)->run_setup(handle).ok());  // nothing left to run
  EXPECT_EQ(runs, 1);
  // Back to 1: the hook and its captures are destroyed after the run, not kept until the
  // application ends.
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace velmora::fw
