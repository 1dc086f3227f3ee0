// Resolution of capabilities against permission manifests into table rows.
#include <gtest/gtest.h>

#include "velmora/framework/access_table.h"
#include "velmora/framework/permission_manifest.h"

namespace {

using namespace velmora::fw;

// Checks how capabilities and permission manifests become grant rows, and how such rows behave
// once built into an access table. This function makes the shared input: an application manifest
// from three command names, and three more manifests parsed from JSON. The resolver tests pass it
// to resolve_capabilities with their own capabilities and look at the rows, scopes, known commands
// or error text; one goes on through build_access_table to decide_access. The last test skips
// resolution and hands bad rows straight to the build.
PermissionManifests manifests() {
  PermissionManifests m;
  m[kAppManifestKey] = make_app_manifest({"sign_in_windows", "native_calendar_list_writable_calendars", "unused_cmd"});
  auto add = [&](const char* json) {
    auto parsed = manifest_from_json(Json::parse(json));
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    m[parsed->first] = parsed->second;
  };
  // No permission is spelled out here: allow-emit and allow-listen follow from the command list.
  add(R"({"key":"core:event","facility":"event","commands":["emit","listen"],
          "default":{"permissions":["allow-emit","allow-listen"]}})");
  // This manifest has no commands of its own; its default leads to another manifest's default, so
  // resolving core:default takes two steps.
  add(R"({"key":"core","facility":"","default":{"permissions":["core:event:default"]}})");
  // The set `loop` names itself, so expanding it would never end. The "nest too deeply" case below
  // depends on it.
  add(R"({"key":"http","facility":"http","commands":["fetch","fetch_send"],
          "default":{"permissions":["allow-fetch","allow-fetch-send"]},
          "sets":{"loop":{"permissions":["http:loop"]}}})");
  return m;
}

TEST(AppManifest, HasAnAllowAndADenyPermissionPerCommand) {
  auto manifest = make_app_manifest({"sign_in_windows", "native_calendar_list_writable_calendars"});
  // The application has no default set, so a capability must name each of its permissions.
  EXPECT_FALSE(manifest.default_set);
  EXPECT_TRUE(manifest.sets.empty());
  // Two commands with an allow and a deny each make four permissions.
  ASSERT_EQ(manifest.permissions.size(), 4u);
  // Underscores turn into hyphens in the permission name, while the command inside keeps its own
  // spelling.
  const auto& allow = manifest.permissions.at("allow-sign-in-windows");
  EXPECT_EQ(allow.commands_allowed, std::vector<std::string>{"sign_in_windows"});
  EXPECT_TRUE(allow.commands_denied.empty());
  const auto& deny = manifest.permissions.at("deny-sign-in-windows");
  EXPECT_TRUE(deny.commands_allowed.empty());
  EXPECT_EQ(deny.commands_denied, std::vector<std::string>{"sign_in_windows"});
  EXPECT_TRUE(manifest.permissions.count("allow-native-calendar-list-writable-calendars"));
  EXPECT_EQ(manifest.permissions.begin()->first, "allow-native-calendar-list-writable-calendars");
}

TEST(CapabilityResolver, ExpandsSetsAndNumbersScopesPerCommand) {
  // The first capability mixes a nested default, a default with a scope, a plain allow and a deny.
  // The second grants the event commands again, and the third serves remote pages only.
  auto resolved = resolve_capabilities(
      {Json::parse(R"({"identifier":"default","windows":["main"],"permissions":[
          "core:default",
          {"identifier":"http:default","allow":[{"url":"https://h/api/v1/**"}]},
          "allow-sign-in-windows", "deny-native-calendar-list-writable-calendars"]})"),
       Json::parse(R"({"identifier":"again","windows":["main"],"permissions":["core:event:default"]})"),
       Json::parse(R"({"identifier":"account","windows":["account"],"local":false,
          "remote":{"urls":["https://h/*"]},"permissions":["allow-sign-in-windows"]})")},
      manifests());
  ASSERT_TRUE(resolved) << resolved.error();
  // Each row becomes one line of text, so that a mismatch prints readably. Scope 0 means no scope
  // and is left out.
  std::vector<std::string> rows;
  for (const auto& g : resolved->grants)
    rows.push_back(g.command + (g.denied ? " deny" : "") + (g.remote ? " remote " + g.remote_url : "") + " " +
                   g.window_labels.at(0) + (g.scope_id ? " scope" + std::to_string(g.scope_id) : ""));
  // Rows come sorted by command. The event rows appear twice because two capabilities grant them
  // and duplicates are not merged. The single http:default entry gives two rows with scope ids 1
  // and 2, one for each command.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "event.emit main",
                      "event.emit main",
                      "event.listen main",
                      "event.listen main",
                      "http.fetch main scope1",
                      "http.fetch_send main scope2",
                      "native_calendar_list_writable_calendars deny main",
                      "sign_in_windows main",
                      "sign_in_windows remote https://h/* account",
                  }));
  ASSERT_EQ(resolved->scopes.size(), 2u);
  // Scope 2 belongs to http.fetch_send and carries the same allow list that was written once for
  // the whole set.
  EXPECT_EQ(resolved->scopes.at(2).first, Json::parse(R"([{"url":"https://h/api/v1/**"}])"));
  // No capability grants this command, yet it stays known, which lets a refusal differ from an
  // unknown name.
  EXPECT_TRUE(resolved->known_commands.count("unused_cmd"));
  EXPECT_TRUE(resolved->known_commands.count("http.fetch_send"));
}

TEST(CapabilityResolver, AKnownCommandNoCapabilityNamesIsRefusedEverywhere) {
  auto resolved = resolve_capabilities(
      {Json::parse(R"({"identifier":"d","windows":["*"],"permissions":["allow-sign-in-windows"]})")}, manifests());
  ASSERT_TRUE(resolved);
  CompiledAccessData data{resolved->own_commands_subject, {}, {}, {}};
  for (const auto& key : resolved->known_commands) data.known_commands.push_back(key.c_str());
  // The loops go by reference because c_str() points into strings that `resolved` owns; a copy
  // made for each turn would be gone when the turn ends.
  for (const auto& g : resolved->grants) {
    // The remote pattern can be null because the only capability here is a local one.
    CompiledGrant row{g.command.c_str(), g.denied, g.remote, nullptr, {}, {}, g.scope_id};
    for (const auto& w : g.window_labels) row.window_labels.push_back(w.c_str());
    data.grants.push_back(row);
  }
  auto table = build_access_table(data);
  InvokeRequest request;
  request.window_label = "anything";
  request.is_local = true;
  request.command = "sign_in_windows";
  EXPECT_EQ(decide_access(table, request).verdict, AccessVerdict::Allowed);  // the "*" label glob
  // Known but without a row gives NotAllowed; a name absent from the known commands gives
  // NotFound.
  request.command = "unused_cmd";
  EXPECT_EQ(decide_access(table, request).verdict, AccessVerdict::NotAllowed);
  request.command = "never_declared";
  EXPECT_EQ(decide_access(table, request).verdict, AccessVerdict::NotFound);
}

TEST(CapabilityResolver, ReportsWhatItCannotResolve) {
  // Each capability has one defect. The fifth turns local pages off without listing remote
  // addresses, so no page could ever use it.
  struct Case {
    const char* capability;
    const char* error_part;
  } cases[] = {
      {R"({"identifier":"a","windows":["main"],"permissions":["nope:default"]})", "unknown permission manifest nope"},
      {R"({"identifier":"a","windows":["main"],"permissions":["allow-missing"]})", "unknown permission allow-missing"},
      {R"({"identifier":"a","windows":["main"],"permissions":["http:loop"]})", "nest too deeply"},
      {R"({"identifier":"a","permissions":["allow-sign-in-windows"]})", "names no window"},
      {R"({"identifier":"a","windows":["main"],"local":false,"permissions":[]})", "admits no page"},
      {R"({"identifier":"a","windows":["main"],"permissions":[7]})", "malformed permission entry"},
  };
  for (const auto& c : cases) {
    auto resolved = resolve_capabilities({Json::parse(c.capability)}, manifests());
    // Must be an assertion that stops, since the next line reads error(), which only a failed
    // result has.
    ASSERT_FALSE(resolved) << c.capability;
    EXPECT_NE(resolved.error().find(c.error_part), std::string::npos) << resolved.error();
  }
}

TEST(CompiledTable, ABadPatternStopsTheBuild) {
  // The window label glob opens a bracket and never closes it. The build throws, so the bad row
  // cannot sit in the table unnoticed.
  EXPECT_THROW(
      build_access_table(CompiledAccessData{true, {"x"}, {{"x", false, false, nullptr, {"[oops"}, {}, 0}}, {}}),
      std::runtime_error);
  // This row is marked remote, so its fourth field is read as a URL pattern, which "no pattern" is
  // not.
  EXPECT_THROW(
      build_access_table(CompiledAccessData{true, {"x"}, {{"x", false, true, "no pattern", {"a"}, {}, 0}}, {}}),
      std::runtime_error);
}

}  // namespace
