// The framework's own page facilities: events, application identity, window.
#include <gtest/gtest.h>

#include "support/fake_app_handle.h"
#include "velmora/framework/app_info.h"
#include "velmora/framework/standard_plugins.h"

namespace {

using namespace velmora::fw;
using velmora::testing::FakeAppHandle;

// Calls the core event, app and window plugins directly, without router or access table, and
// checks their answers and what they ask of the fake application. The fixture splits a key such as
// event.listen at its first dot, finds the plugin by the first part and passes on the second,
// while the request keeps the whole key. The answer is written into a local variable through the
// Resolver, so the plugins have to answer before handle returns.
struct FacilityAnswer {
  bool ok = false;
  Json value;
};

struct CoreFacilities : ::testing::Test {
  FakeAppHandle app;
  // Made anew for each test together with the fake application, so listener ids and recorded
  // operations do not carry over.
  std::vector<std::unique_ptr<Plugin>> facilities = make_core_facility_plugins();

  // Throws on an unknown name, so a mistyped key in a test fails with a message.
  Plugin& facility(const std::string& name) {
    for (auto& f : facilities)
      if (f->name() == name) return *f;
    throw std::runtime_error("no facility " + name);
  }

  FacilityAnswer call(const std::string& key, Json args = Json::object(), const std::string& window = "main") {
    auto dot = key.find('.');
    InvokeRequest request;
    request.command = key;
    request.args = std::move(args);
    // The calling window goes into the request and not into the arguments, as a page cannot choose
    // it.
    request.window_label = window;
    request.webview_label = window;
    request.is_local = true;
    FacilityAnswer answer;
    facility(key.substr(0, dot))
        .handle(app, key.substr(dot + 1), request, Json::array(), Resolver([&](bool ok, Json v) {
                  answer.ok = ok;
                  answer.value = std::move(v);
                }));
    return answer;
  }
};

TEST_F(CoreFacilities, AreEventAppAndWindow) {
  std::vector<std::string> names;
  for (auto& f : facilities) names.push_back(f->name());
  EXPECT_EQ(names, (std::vector<std::string>{"event", "app", "window"}));
}

TEST_F(CoreFacilities, ListenAnswersDistinctIdsAndChecksTheEventName) {
  FacilityAnswer first = call("event.listen", {{"event", "velmora-native-session-changed"}});
  FacilityAnswer second = call("event.listen", {{"event", "deep-link://new-url"}});
  ASSERT_TRUE(first.ok);
  ASSERT_TRUE(second.ok);
  EXPECT_NE(first.value, second.value);
  // The listener was registered for another event, yet unlisten succeeds: the name is not matched
  // against the id.
  EXPECT_TRUE(call("event.unlisten", {{"event", "x"}, {"eventId", first.value}}).ok);

  EXPECT_EQ(call("event.listen").value,
            "invalid args `event` for command `event.listen`: command event.listen missing required key event");
  EXPECT_EQ(call("event.listen", {{"event", 5}}).value,
            "invalid args `event` for command `event.listen`: invalid type: integer `5`, expected a string");
  for (const char* bad : {"", "a b", "x\");alert(1", "ä"})
    EXPECT_FALSE(call("event.listen", {{"event", bad}}).ok) << bad;
  EXPECT_FALSE(call("event.unlisten", {{"event", "x"}}).ok);
  // The id has to be a number; its text form is refused.
  EXPECT_FALSE(call("event.unlisten", {{"event", "x"}, {"eventId", "1"}}).ok);
}

TEST_F(CoreFacilities, EmitReachesEveryListenerThroughTheApplication) {
  int heard = 0;
  // An object adds its n and anything else adds 10, so 2 for the first emit and 10 for the null
  // payload make 12. A lost or doubled delivery would change the sum.
  app.listen("ping", [&](const Json& payload) { heard += payload.is_object() ? payload.value("n", 0) : 10; });
  EXPECT_TRUE(call("event.emit", {{"event", "ping"}, {"payload", {{"n", 2}}}}).ok);
  EXPECT_TRUE(call("event.emit", {{"event", "ping"}}).ok);  // no payload: null
  EXPECT_EQ(heard, 12);
  auto emitted = app.emitted();
  ASSERT_EQ(emitted.size(), 2u);
  EXPECT_EQ(emitted[1].payload, nullptr);

  // The page cannot forge a link handed over by the operating system.
  EXPECT_EQ(call("event.emit", {{"event", "deep-link://new-url"}, {"payload", {"velmora-app://authenticate?intent=x"}}})
                .value,
            "The event deep-link://new-url is raised by the application only");
  // No window main exists in this test, and a missing target alone would count as success, so the
  // refusal comes from the event name.
  EXPECT_FALSE(call("event.emit_to", {{"target", "main"}, {"event", "deep-link://new-url"}}).ok);
  // Still two: the refused calls never reached the application.
  EXPECT_EQ(app.emitted().size(), 2u);

  // An error from the application's emit goes to the page word for word.
  app.fail_emit("the event loop is closed");
  EXPECT_EQ(call("event.emit", {{"event", "ping"}}).value, "the event loop is closed");
}

TEST_F(CoreFacilities, EmitToDeliversOnlyWhenTheTargetWindowExists) {
  WindowSpec main_window;
  main_window.label = "main";
  ASSERT_TRUE(app.create_window(main_window).ok());
  // A target that does not exist is no error for the page; the event is just dropped, and the
  // recorded list stays empty.
  EXPECT_TRUE(call("event.emit_to", {{"target", "nobody"}, {"event", "ping"}, {"payload", 1}}).ok);
  EXPECT_TRUE(app.emitted().empty());
  EXPECT_TRUE(call("event.emit_to", {{"target", "main"}, {"event", "ping"}, {"payload", 1}}).ok);
  ASSERT_EQ(app.emitted().size(), 1u);
  EXPECT_EQ(app.emitted()[0].payload, 1);
  EXPECT_FALSE(call("event.emit_to", {{"event", "ping"}}).ok);
}

TEST_F(CoreFacilities, AppAnswersTheRegisteredIdentity) {
  // Has to come before the identity is registered: a missing AppInfo is answered with an error and
  // not with an empty name.
  EXPECT_EQ(call("app.name").value, "The application information is not available");
  app.state().manage(std::make_shared<AppInfo>(AppInfo{"VELMORA", "2.4.4", "com.velmora.operations"}));
  EXPECT_EQ(call("app.name").value, "VELMORA");
  EXPECT_EQ(call("app.version").value, "2.4.4");
  EXPECT_EQ(call("app.identifier").value, "com.velmora.operations");
  // Comes from the framework's own constant, not from the AppInfo registered above.
  EXPECT_EQ(call("app.framework_version").value, kFrameworkVersion);
  EXPECT_EQ(call("app.supports_multiple_windows").value, true);
  EXPECT_EQ(call("app.set_app_theme").value, "Command app.set_app_theme not found");
}

TEST_F(CoreFacilities, WindowOperationsActOnTheCallingWindow) {
  WindowSpec main_window;
  main_window.label = "main";
  ASSERT_TRUE(app.create_window(main_window).ok());
  // The label in the arguments is ignored. The recorded operation below is show:main, so a page
  // cannot act on another window this way.
  EXPECT_TRUE(call("window.show", {{"label", "other"}}).ok);
  EXPECT_TRUE(call("window.unminimize").ok);
  EXPECT_TRUE(call("window.set_focus").ok);
  EXPECT_EQ(app.window_ops(), (std::vector<std::string>{"create:main", "show:main", "unminimize:main", "focus:main"}));
  // The caller's window was never created here, and the operation reports that by its label.
  EXPECT_EQ(call("window.show", {}, "gone").value, "window not found: gone");
  EXPECT_EQ(call("window.title").value, "Command window.title not found");
}

}  // namespace
