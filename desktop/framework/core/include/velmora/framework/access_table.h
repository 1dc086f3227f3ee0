#pragma once
// Which window, showing which kind of page, may call which command. The table is
// finished data compiled into the executable (see tools/gen_access_table); at run
// time it is only read, from any thread, without a lock.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "velmora/framework/glob_pattern.h"
#include "velmora/framework/invoke.h"
#include "velmora/framework/json.h"
#include "velmora/framework/url_pattern.h"

namespace velmora::fw {

enum class CallContext {
  Local,   // the calling page is one of the embedded pages
  Remote,  // the calling page's URL matches the grant's URL pattern
};

struct CommandGrant {
  CallContext context = CallContext::Local;
  std::optional<UrlPattern> remote_url;     // set for Remote grants
  std::vector<GlobPattern> window_labels;   // matched against the calling window's label
  std::vector<GlobPattern> webview_labels;  // matched against the calling web view's label
  std::optional<std::uint64_t> scope_id;
};

// Allow and deny values that the facility owning a command interprets.
struct GrantScope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct CommandAccessTable {
  // When false the application's own (bare-named) commands bypass the table.
  bool own_commands_subject = true;
  // Every command key some permission manifest names, granted or not. A key
  // outside this set is unknown ("not found") rather than refused.
  std::set<std::string> known_commands;
  std::map<std::string, std::vector<CommandGrant>> grants;
  std::map<std::string, std::vector<CommandGrant>> denied;
  std::map<std::uint64_t, GrantScope> scopes;
  std::map<std::string, GrantScope> global_scopes;  // by facility name
};

enum class AccessVerdict { Allowed, NotFound, NotAllowed };

struct AccessDecision {
  AccessVerdict verdict = AccessVerdict::NotAllowed;
  Json scope_allow = Json::array();  // allow values of the matching grants' scopes and the facility's global scope
  Json scope_deny = Json::array();
};

// The facility of a command key ("http" for "http.fetch"), or "" for an own command.
std::string command_facility(const std::string& key);

// Decides one call. Uses request.command, window_label, webview_label, page_url
// and is_local.
AccessDecision decide_access(const CommandAccessTable& table, const InvokeRequest& request);

// The refusal texts the page receives.
std::string command_not_found_text(const std::string& key);
std::string command_not_allowed_text(const std::string& key);

// Plain data the build emits for the table; build_access_table parses every
// label glob and URL pattern in it and throws std::runtime_error naming the
// first one that does not parse.
struct CompiledGrant {
  const char* command;
  bool denied;
  bool remote;
  const char* remote_url;  // null for local grants
  std::vector<const char*> window_labels;
  std::vector<const char*> webview_labels;
  std::uint64_t scope_id;  // 0: none
};
struct CompiledScope {
  std::uint64_t id;
  const char* allow_json;  // JSON array
  const char* deny_json;   // JSON array
};
struct CompiledAccessData {
  bool own_commands_subject;
  std::vector<const char*> known_commands;
  std::vector<CompiledGrant> grants;
  std::vector<CompiledScope> scopes;
};
CommandAccessTable build_access_table(const CompiledAccessData& data);

}  // namespace velmora::fw
