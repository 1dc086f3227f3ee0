#pragma once
// Permission manifests and capabilities, and their resolution into the rows of
// the command-access table. Used at build time by the access-table generator;
// the running program only carries the finished table.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora::fw {

struct CommandPermission {
  std::string identifier;
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::optional<std::string> description;
};

struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;  // "allow-x", or "<manifest>:<permission>" of another manifest
};

struct PermissionManifest {
  std::string facility;  // command-key prefix; "" for the application's own commands
  std::optional<PermissionSet> default_set;
  std::map<std::string, CommandPermission> permissions;  // byte order of identifiers
  std::map<std::string, PermissionSet> sets;
  std::optional<Json> global_scope_schema;
};

using PermissionManifests = std::map<std::string, PermissionManifest>;

inline constexpr const char* kAppManifestKey = "__app-acl__";

// "allow-" / "deny-" followed by the command name with every "_" made "-".
std::string allow_permission_id(const std::string& command);
std::string deny_permission_id(const std::string& command);

// The manifest of the application's own commands: an allow- and a deny-
// permission per command, no default set, no named sets.
PermissionManifest make_app_manifest(const std::vector<std::string>& own_commands);

// A framework manifest from its JSON description:
//   {"key": "core:app", "facility": "app", "commands": [...],
//    "default": {"description": "...", "permissions": [...]}, "sets": {id: {...}}}
// Every listed command gets its allow- and deny- permission.
Result<std::pair<std::string, PermissionManifest>> manifest_from_json(const Json& description);
Json manifest_to_json(const PermissionManifest& manifest);

// One resolved row of the table.
struct ResolvedGrant {
  std::string command;  // command key
  bool denied = false;
  bool remote = false;
  std::string remote_url;  // URL pattern constructor string, for remote rows
  std::vector<std::string> window_labels;
  std::vector<std::string> webview_labels;
  std::uint64_t scope_id = 0;  // 0: none
};

struct ResolvedAccess {
  bool own_commands_subject = true;
  std::set<std::string> known_commands;
  std::vector<ResolvedGrant> grants;                      // ordered by command key, then resolution order
  std::map<std::uint64_t, std::pair<Json, Json>> scopes;  // id -> (allow array, deny array)
};

// Resolves capability descriptions, in the given order, against the manifests:
//   {"identifier": "...", "windows": [...], "webviews": [...], "local": true,
//    "remote": {"urls": [...]}, "permissions": ["core:default",
//    {"identifier": "http:default", "allow": [...], "deny": [...]}, ...]}
// A permission with a scope gives each command it allows a scope id of its own,
// numbered from 1 in resolution order. Fails on an unknown manifest, permission
// or set, and on a capability without windows or without any call context.
Result<ResolvedAccess> resolve_capabilities(const std::vector<Json>& capabilities,
                                            const PermissionManifests& manifests);

}  // namespace velmora::fw
