// The native entry of page calls: who is heard, what is refused with which
// text, and where admitted calls go.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fake_app_handle.h"
#include "velmora/framework/access_table.h"
#include "velmora/framework/command_bridge.h"

namespace {

using namespace velmora::fw;
using velmora::testing::FakeAppHandle;

// Drives a command router as a page would: a JSON text and a caller go in, and an answer comes
// back through a Resolver. The fixture puts a router together from a shared access table, a
// recording plugin and a recording application handler, so tests see both the answer and whether a
// handler was reached. To get through, a message needs the bridge key, a readable form and a grant
// for its window and page. A command starting with "fac." then goes to the plugin, and a name
// without a dot to the application handler.
constexpr const char* kOrigin = "velmora-ui://localhost";
constexpr const char* kPage = "velmora-ui://localhost/app/projects";

// Static because routers are given its address: the table is built once and outlives them all.
const CommandAccessTable& test_table() {
  // ungranted_cmd is known but has no row, so it can show the difference between not allowed and
  // not found. The 7 in the last row refers to the scope list below it; 0 means no scope.
  static const CommandAccessTable table = build_access_table(CompiledAccessData{
      true,
      {"own_cmd", "ungranted_cmd", "remote_cmd", "fac.do", "fac.missing", "nofac.do", "fac.scoped"},
      {
          {"own_cmd", false, false, nullptr, {"main"}, {}, 0},
          {"remote_cmd", false, true, "https://svc.example/*", {"account"}, {}, 0},
          {"fac.do", false, false, nullptr, {"main"}, {}, 0},
          {"fac.missing", false, false, nullptr, {"main"}, {}, 0},
          {"nofac.do", false, false, nullptr, {"main"}, {}, 0},
          {"fac.scoped", false, false, nullptr, {"main"}, {}, 7},
      },
      {{7, R"([{"url":"https://svc.example/api/v1/**"}])", "[]"}},
  });
  return table;
}

struct Answer {
  bool settled = false;
  bool ok = false;
  Json value;
  // Shows a second answer, which the other fields would hide by being overwritten.
  int count = 0;
};

// The resolver holds a reference, so the Answer must outlive the call. The tests rely on answers
// arriving before on_message returns.
Resolver capture(Answer& answer) {
  return Resolver([&answer](bool ok, Json value) {
    answer.settled = true;
    answer.ok = ok;
    answer.value = std::move(value);
    ++answer.count;
  });
}

class RecordingPlugin : public Plugin {
 public:
  std::string name() const override { return "fac"; }
  void handle(AppHandle&, const std::string& command, const InvokeRequest& request, const Json& scope_allow,
              Resolver resolver) override {
    // Leaves before anything is recorded. A plugin itself reports a command it does not have,
    // since the table only knows that the name was granted.
    if (command == "missing") return resolver.reject("Command fac.missing not found");
    calls.push_back(command);
    last_scope = scope_allow;
    last_args = request.args;
    // The prefix in the value proves where the call ended up; the application handler uses "app:"
    // the same way.
    resolver.resolve("plugin:" + command);
  }
  std::vector<std::string> calls;
  Json last_scope, last_args;
};

struct RouterFixture : ::testing::Test {
  FakeAppHandle app;
  RecordingPlugin plugin;
  std::vector<InvokeRequest> app_calls;
  // Runs after the call is recorded but before it is answered, so an action that throws leaves the
  // call unanswered.
  std::function<void()> app_handler_action;

  // The callbacks capture `this`, so a router must not outlive its fixture. A null table is
  // allowed and is one of the cases tested.
  std::shared_ptr<CommandRouter> router(const CommandAccessTable* table = &test_table()) {
    RouterDeps deps;
    deps.access_table = table;
    deps.local_origin = kOrigin;
    // Null for any other facility stands for a grant whose plugin is not registered, as with
    // nofac.do.
    deps.find_plugin = [this](const std::string& facility) -> Plugin* { return facility == "fac" ? &plugin : nullptr; };
    deps.app_command_handler = [this](AppHandle&, const InvokeRequest& request, Resolver resolver) {
      app_calls.push_back(request);
      if (app_handler_action) app_handler_action();
      resolver.resolve("app:" + request.command);
    };
    return make_command_router(std::move(deps));
  }

  // Defaults to a call that would be admitted: the main window on an embedded page. Each call gets
  // a new router and must be answered exactly once.
  Answer send(const Json& message, const std::string& window = "main", std::string page = kPage,
              const CommandAccessTable* table = &test_table()) {
    Answer answer;
    router(table)->on_message(app, message.dump(), CallerInfo{window, window, std::move(page)}, capture(answer));
    EXPECT_EQ(answer.count, 1) << message.dump();
    return answer;
  }

  // Builds a valid message, so a test can spoil one field and know that this field caused the
  // refusal.
  static Json message(const std::string& command, Json args = Json::object()) {
    return Json{{"key", bridge_key()}, {"command", command}, {"args", std::move(args)}};
  }
};

TEST(BridgeKey, IsRandomHexOfThirtyTwoBytesAndStable) {
  const std::string& key = bridge_key();
  // Thirty-two bytes at two hex digits each make 64 characters.
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Comparing addresses shows that it is one stored string and not a new key on each call.
  EXPECT_EQ(&key, &bridge_key());
}

TEST_F(RouterFixture, RefusesMessagesWithoutTheBridgeKey) {
  Json no_key = message("own_cmd");
  no_key.erase("key");
  Json wrong_key = message("own_cmd");
  wrong_key["key"] = std::string(64, '0');
  Json short_key = message("own_cmd");
  // A correct beginning must not be enough, which a comparison over the shorter length would
  // accept.
  short_key["key"] = bridge_key().substr(0, 10);
  Json number_key = message("own_cmd");
  // A key of another JSON type has to be refused like a wrong one and not raise a type error.
  number_key["key"] = 5;
  for (const Json& m : {no_key, wrong_key, short_key, number_key}) {
    Answer answer = send(m);
    EXPECT_FALSE(answer.ok);
    // All four get the same text, so the page cannot tell which part of the check failed.
    EXPECT_EQ(answer.value, "Command refused: the message does not come from the window's bridge");
  }
  EXPECT_TRUE(app_calls.empty());
}

TEST_F(RouterFixture, RefusesUnreadableMessages) {
  Answer answer;
  // Goes to the router directly because send() serialises a Json value and could not produce
  // broken text.
  router()->on_message(app, "{not json", CallerInfo{"main", "main", kPage}, capture(answer));
  EXPECT_EQ(answer.value, "Invalid command message");
  router()->on_message(app, "[1,2]", CallerInfo{"main", "main", kPage}, capture(answer));
  EXPECT_EQ(answer.value, "Invalid command message");
  Json no_command = message("own_cmd");
  no_command["command"] = 3;
  EXPECT_EQ(send(no_command).value, "Invalid command message");
  // Key and command are readable here, so the refusal can name the command, unlike the general
  // text above.
  EXPECT_EQ(send(message("own_cmd", "text")).value,
            "invalid args for command `own_cmd`: the arguments must be a JSON object");
  EXPECT_TRUE(app_calls.empty());
}

TEST_F(RouterFixture, RefusalTextsTellUnknownFromUngranted) {
  EXPECT_EQ(send(message("nope")).value, "Command nope not found");
  // Command names are compared with case, so this spelling is unknown and not merely ungranted.
  EXPECT_EQ(send(message("Own_cmd")).value, "Command Own_cmd not found");
  EXPECT_EQ(send(message("ungranted_cmd")).value, "Command ungranted_cmd not allowed by ACL");
  // The same command is granted to main only; the window label decides as much as the name does.
  EXPECT_EQ(send(message("own_cmd"), "other").value, "Command own_cmd not allowed by ACL");
  // Without a table nothing is admitted.
  EXPECT_EQ(send(message("own_cmd"), "main", kPage, nullptr).value, "Command own_cmd not allowed by ACL");
  EXPECT_TRUE(app_calls.empty());
}

TEST_F(RouterFixture, OwnCommandsReachTheApplicationHandlerWithTheCaller) {
  Answer answer = send(message("own_cmd", {{"email", "a@b.c"}}));
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, "app:own_cmd");
  ASSERT_EQ(app_calls.size(), 1u);
  EXPECT_EQ(app_calls[0].args, (Json{{"email", "a@b.c"}}));
  EXPECT_EQ(app_calls[0].window_label, "main");
  EXPECT_EQ(app_calls[0].page_url, kPage);
  EXPECT_TRUE(app_calls[0].is_local);

  // A message without `args` reaches the handler with an empty object, whereas `args` of a wrong
  // type is refused.
  Json no_args = message("own_cmd");
  no_args.erase("args");
  EXPECT_TRUE(send(no_args).ok);
  EXPECT_EQ(app_calls.back().args, Json::object());
}

TEST_F(RouterFixture, OnlyTheExactEmbeddedOriginIsLocal) {
  // Each address resembles the origin in one way: as the start of a longer host, in the path,
  // after a user name, with a port, or under another scheme. A page that is not local cannot use
  // the row of own_cmd, which is for local pages, so it gets the ACL text.
  for (const char* page : {"velmora-ui://localhost.evil.example/index.html", "velmora-ui://evil.example/localhost",
                           "velmora-ui://user@localhost/index.html", "velmora-ui://localhost:8080/index.html",
                           "https://localhost/index.html", "http://velmora-ui//localhost/", "about:blank", ""}) {
    EXPECT_EQ(send(message("own_cmd"), "main", page).value, "Command own_cmd not allowed by ACL") << page;
    EXPECT_FALSE(is_embedded_page(page, kOrigin)) << page;
  }
  // Path, query and fragment play no part in the comparison.
  EXPECT_TRUE(is_embedded_page("velmora-ui://localhost/index.html?x#y", kOrigin));
  // The embedded scheme is not a special one: its host is compared as written.
  EXPECT_FALSE(is_embedded_page("velmora-ui://LOCALHOST/index.html", kOrigin));
  EXPECT_TRUE(app_calls.empty());
}

TEST_F(RouterFixture, RemoteGrantsAdmitOnlyMatchingPages) {
  // The star covers the rest of the address, query included. The three refusals below each change
  // one thing: the scheme, a local page in place of a remote one, and the window.
  EXPECT_TRUE(send(message("remote_cmd"), "account", "https://svc.example/verify?x=1").ok);
  EXPECT_FALSE(send(message("remote_cmd"), "account", "http://svc.example/verify").ok);
  EXPECT_FALSE(send(message("remote_cmd"), "account", kPage).ok);
  EXPECT_FALSE(send(message("remote_cmd"), "main", "https://svc.example/verify").ok);
}

TEST_F(RouterFixture, FacilityCommandsReachTheirPluginWithTheScope) {
  Answer answer = send(message("fac.scoped", {{"rid", 1}}));
  EXPECT_EQ(answer.value, "plugin:scoped");
  // The router follows id 7 to the scope text and hands it over as parsed JSON. A grant without a
  // scope gives the plugin an empty array and not null.
  EXPECT_EQ(plugin.last_scope, Json::parse(R"([{"url":"https://svc.example/api/v1/**"}])"));
  EXPECT_EQ(send(message("fac.do")).value, "plugin:do");
  EXPECT_EQ(plugin.last_scope, Json::array());
  // Granted, but the plugin has no such command, or there is no such plugin.
  EXPECT_EQ(send(message("fac.missing")).value, "Command fac.missing not found");
  // The router gives this answer itself, in the same words the plugin used above, so the page sees
  // no difference.
  EXPECT_EQ(send(message("nofac.do")).value, "Command nofac.do not found");
  EXPECT_TRUE(app_calls.empty());
}

TEST_F(RouterFixture, AHandlerThatThrowsStillAnswersOnce) {
  // The exception leaves the handler before it could answer. The router has to catch it and answer
  // with its text, or the page's promise would never settle; send() checks that this happens once.
  app_handler_action = [] { throw std::runtime_error("boom"); };
  Answer answer = send(message("own_cmd"));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "Command own_cmd failed: boom");
}

}  // namespace
