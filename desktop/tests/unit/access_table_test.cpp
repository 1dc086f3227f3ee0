// The compiled-in command-access table: its size, and who may call what.
#include <gtest/gtest.h>

#include "app/compiled_access_table.h"
#include "context/application_context.h"
#include "velmora/framework/json.h"
#include "velmora/framework/url.h"

namespace {

using velmora::fw::AccessVerdict;
using velmora::fw::CommandAccessTable;
using velmora::fw::InvokeRequest;
using velmora::fw::Json;

// Built once, on first use, and shared by the tests as one const object, so no test can change
// what another sees.
const CommandAccessTable& table() {
  static const CommandAccessTable built = velmora::build_compiled_access_table();
  return built;
}

// The host the build generated the table for (the host of the API base URL).
std::string service_host() {
  auto& scope = table().scopes.at(1).allow.at(0).at("url");
  auto url = velmora::fw::parse_url(scope.get<std::string>());
  return url ? url->host : "";
}

// Always passed with is_local true, while the https and http pages below go with false. The flag
// and the URL reach decide_access as separate fields, so a new row has to keep the two consistent.
const char* kLocalPage = "velmora-ui://localhost/index.html";

// Fills the window and the webview label with the same value, so the tests here never cover a
// webview whose label differs from its window's.
InvokeRequest call(std::string command, const std::string& window, std::string page_url, bool is_local) {
  InvokeRequest request;
  request.command = std::move(command);
  request.window_label = window;
  request.webview_label = window;
  request.page_url = std::move(page_url);
  request.is_local = is_local;
  return request;
}

// Keeps only the verdict and drops the scope lists; a test that needs those calls decide_access
// itself.
AccessVerdict verdict(const std::string& command, const std::string& window, const std::string& page, bool local) {
  return velmora::fw::decide_access(table(), call(command, window, page, local)).verdict;
}

// Pins the totals, so a grant that appears in or drops out of the generated table is noticed even
// when no row of DecidesCalls names it. The numbers fit together: the four event commands hold two
// grants each, and with no empty list the other 142 keys must hold exactly one, so 4 * 2 + 142 =
// 150.
TEST(CompiledAccessTable, HasTheResolvedSize) {
  std::size_t grants = 0;
  for (const auto& [key, list] : table().grants) {
    EXPECT_FALSE(list.empty()) << key;
    grants += list.size();
  }
  EXPECT_EQ(table().grants.size(), 146u);
  EXPECT_EQ(grants, 150u);
  EXPECT_EQ(table().scopes.size(), 6u);
  EXPECT_TRUE(table().denied.empty());
  EXPECT_TRUE(table().global_scopes.empty());
  EXPECT_TRUE(table().own_commands_subject);
  for (const char* event : {"event.emit", "event.emit_to", "event.listen", "event.unlisten"})
    EXPECT_EQ(table().grants.at(event).size(), 2u) << event;
}

// Gathers each grant that has a scope id and compares the whole map at once. That fails when an
// http command loses its scope, when two ids are swapped, and also when some other command gains a
// scope.
TEST(CompiledAccessTable, ScopesOnlyOnTheHttpCommands) {
  std::map<std::string, std::uint64_t> scoped;
  for (const auto& [key, list] : table().grants)
    for (const auto& grant : list)
      if (grant.scope_id) scoped[key] = *grant.scope_id;
  EXPECT_EQ(scoped, (std::map<std::string, std::uint64_t>{{"http.fetch", 1},
                                                          {"http.fetch_cancel", 2},
                                                          {"http.fetch_send", 3},
                                                          {"http.fetch_read_body", 4},
                                                          {"http.fetch_cancel_body", 5},
                                                          {"http.fetch_body_read", 6}}));
  // The expected host itself comes from scope 1, so this loop proves that the scopes agree with
  // each other and pins the https scheme and the path pattern, but not the host name.
  for (const auto& [id, scope] : table().scopes) {
    // Fatal on purpose, because the next line indexes entry 0.
    ASSERT_EQ(scope.allow.size(), 1u);
    EXPECT_EQ(scope.allow[0], (Json{{"url", "https://" + service_host() + "/api/v1/**"}}));
    EXPECT_TRUE(scope.deny.empty());
  }
}

// An allowed decision also hands over the allow entries of the matching grant's scope.
// event.listen has two grants and neither has a scope, so its list stays empty.
TEST(CompiledAccessTable, AdmittedHttpCallCarriesItsScope) {
  auto decision = velmora::fw::decide_access(table(), call("http.fetch_send", "main", kLocalPage, true));
  ASSERT_EQ(decision.verdict, AccessVerdict::Allowed);
  EXPECT_EQ(decision.scope_allow, Json::array({Json{{"url", "https://" + service_host() + "/api/v1/**"}}}));
  auto plain = velmora::fw::decide_access(table(), call("event.listen", "main", kLocalPage, true));
  ASSERT_EQ(plain.verdict, AccessVerdict::Allowed);
  EXPECT_TRUE(plain.scope_allow.empty());  // the second event grant adds nothing
}

// Refusal has two forms that must stay apart: NotAllowed, as for dialog.open from the main window,
// and NotFound, as for shell.execute. Many refused rows differ from an allowed one in a single
// respect: the window label, the scheme, the host, the letter case or a trailing space.
TEST(CompiledAccessTable, DecidesCalls) {
  const std::string host = service_host();
  // Has a path, a query and a fragment, so the allowed row for return_to_native_login shows that
  // none of them disturbs the match on the host. The row with the bare "/" covers the other end.
  const std::string service_page = "https://" + host + "/account/verify?flow=abc#top";
  const auto A = AccessVerdict::Allowed, R = AccessVerdict::NotAllowed, N = AccessVerdict::NotFound;
  // The near misses matter most. "main2" would pass if labels were matched by prefix, and the
  // service host followed by ".evil.example" would pass if hosts were.
  struct Case {
    std::string command, window, page;
    bool local;
    AccessVerdict expected;
  } cases[] = {
      // Own commands of the main window, from its embedded pages only.
      {"sign_in_windows", "main", kLocalPage, true, A},
      {"get_native_session", "main", kLocalPage, true, A},
      {"print_finance_document", "main", kLocalPage, true, A},
      {"native_calendar_upsert_event", "main", kLocalPage, true, A},
      {"sign_in_windows", "account", kLocalPage, true, R},
      {"sign_in_windows", "main2", kLocalPage, true, R},
      {"get_native_session", "other", kLocalPage, true, R},
      // The main window showing a remote page may call nothing.
      {"sign_in_windows", "main", service_page, false, R},
      {"event.listen", "main", service_page, false, R},
      {"http.fetch", "main", service_page, false, R},
      // The account window: its two commands, on HTTPS pages of the service host only.
      {"return_to_native_login", "account", service_page, false, A},
      {"take_native_verification_callback", "account", "https://" + host + "/", false, A},
      {"take_native_verification_callback", "account", kLocalPage, true, R},
      {"take_native_verification_callback", "account", "http://" + host + "/x", false, R},
      {"take_native_verification_callback", "account", "https://evil.example/x", false, R},
      {"take_native_verification_callback", "account", "https://" + host + ".evil.example/", false, R},
      {"return_to_native_login", "main", kLocalPage, true, R},
      {"return_to_native_login", "main", service_page, false, R},
      {"get_native_session", "account", service_page, false, R},
      // Facility limits.
      {"dialog.save", "main", kLocalPage, true, A},
      {"dialog.open", "main", kLocalPage, true, R},
      {"dialog.message", "main", kLocalPage, true, R},
      {"process.restart", "main", kLocalPage, true, A},
      {"process.exit", "main", kLocalPage, true, R},
      {"fs.write_file", "main", kLocalPage, true, A},
      {"fs.open", "main", kLocalPage, true, A},
      {"fs.read_file", "main", kLocalPage, true, R},
      {"fs.remove", "main", kLocalPage, true, R},
      {"fs.rename", "main", kLocalPage, true, R},
      {"fs.mkdir", "main", kLocalPage, true, R},
      {"deep-link.get_current", "main", kLocalPage, true, R},
      {"deep-link.register", "main", kLocalPage, true, R},
      {"window.show", "main", kLocalPage, true, A},
      {"window.close", "main", kLocalPage, true, R},
      {"notification.notify", "main", kLocalPage, true, A},
      {"notification.show", "main", kLocalPage, true, A},
      {"window-state.filename", "main", kLocalPage, true, A},
      {"app.version", "main", kLocalPage, true, A},
      {"updater.check", "main", kLocalPage, true, A},
      // Unknown names, including a letter-case variant of a real command.
      {"Sign_in_windows", "main", kLocalPage, true, N},
      {"sign_in_windows ", "main", kLocalPage, true, N},
      {"shell.execute", "main", kLocalPage, true, N},
      {"show", "main", kLocalPage, true, N},
      {"", "main", kLocalPage, true, N},
  };
  // A non-fatal check, so one run reports every wrong row; the streamed command, window and page
  // identify it.
  for (const auto& c : cases)
    EXPECT_EQ(verdict(c.command, c.window, c.page, c.local), c.expected)
        << c.command << " from " << c.window << " on " << c.page;
}

TEST(CompiledAccessTable, PermissionManifestsStartWithTheApplicationsOwn) {
  Json manifests = Json::parse(velmora::compiled_permission_manifests_json());
  ASSERT_EQ(manifests.size(), 19u);
  EXPECT_EQ(manifests.begin().key(), "__app-acl__");
  const Json& own = manifests["__app-acl__"];
  EXPECT_TRUE(own["default_permission"].is_null());
  EXPECT_TRUE(own["permission_sets"].empty());
  // The 30 entries are 15 allow- and 15 deny- permissions. Their ids use hyphens where the command
  // uses underscores, as in allow-sign-in-windows for sign_in_windows.
  ASSERT_EQ(own["permissions"].size(), 30u);
  // The two permissions mirror each other: each names the command in its own list and keeps the
  // other list as an empty array, not null or absent.
  EXPECT_EQ(own["permissions"]["allow-sign-in-windows"]["commands"],
            (Json{{"allow", {"sign_in_windows"}}, {"deny", Json::array()}}));
  EXPECT_EQ(own["permissions"]["deny-sign-in-windows"]["commands"],
            (Json{{"allow", Json::array()}, {"deny", {"sign_in_windows"}}}));
  EXPECT_TRUE(own["permissions"].contains("allow-native-calendar-list-writable-calendars"));
  // The 15 allow- permissions sort before the 15 deny- ones.
  int index = 0;
  // The post-increment gives entries 0 to 14 the allow- prefix and 15 to 29 the deny- prefix.
  // rfind with position 0 can match only at the start, so a result of 0 means the id begins with
  // that prefix.
  for (const auto& [id, permission] : own["permissions"].items())
    EXPECT_EQ(id.rfind(index++ < 15 ? "allow-" : "deny-", 0), 0u) << id;
}

// Passes no assets, since only the access data is examined. The counts repeat those of the table
// tests above and have to change together with them.
TEST(ApplicationContextAccess, CarriesTheCompiledTableAndManifests) {
  auto context = velmora::build_application_context(nullptr);
  ASSERT_TRUE(context.access_authority.table);
  EXPECT_EQ(context.access_authority.table->grants.size(), 146u);
  EXPECT_EQ(context.access_authority.table->scopes.size(), 6u);
  Json manifests = Json::parse(context.access_authority.permission_manifests_json);
  EXPECT_EQ(manifests.size(), 19u);
  EXPECT_EQ(manifests.begin().key(), "__app-acl__");
  // Moves the context away, so the checks on its own fields have to come before this line.
  auto framework = velmora::to_framework_context(std::move(context));
  EXPECT_TRUE(framework.access_table);
}

}  // namespace
