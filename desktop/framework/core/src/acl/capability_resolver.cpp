/*
 * Turns capability documents into a flat, sorted table of command grants. Permission manifests
 * come first, built from a plain command list or from JSON, and hold an allow and a deny
 * permission for a command plus named sets that group them. resolve_capabilities then takes the
 * capabilities in order, expands their permission references through those manifests, and writes
 * one row for each command and page origin. A reference that cannot be resolved ends the whole
 * call with an error, so there is no partial table.
 */
#include <algorithm>
#include <functional>

#include "velmora/framework/permission_manifest.h"

namespace velmora::fw {

namespace {

// Only the identifier is hyphenated; the command keeps its own spelling in the permission.
// "read_file" and "read-file" therefore map to the same ids, and the later one added replaces the
// earlier.
std::string hyphenated(const std::string& command) {
  std::string out = command;
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

void add_command_permissions(PermissionManifest& manifest, const std::string& command) {
  CommandPermission allow{allow_permission_id(command), {command}, {}, std::nullopt};
  CommandPermission deny{deny_permission_id(command), {}, {command}, std::nullopt};
  manifest.permissions[allow.identifier] = std::move(allow);
  manifest.permissions[deny.identifier] = std::move(deny);
}

Result<PermissionSet> set_from_json(const std::string& id, const Json& json) {
  if (!json.is_object() || !json.contains("permissions") || !json["permissions"].is_array())
    return make_error("permission set " + id + " has no permission list");
  PermissionSet set{id, json.value("description", std::string()), {}};
  for (const auto& entry : json["permissions"]) {
    if (!entry.is_string()) return make_error("permission set " + id + " names a permission that is not a string");
    set.permissions.push_back(entry.get<std::string>());
  }
  return set;
}

Json set_to_json(const PermissionSet& set) {
  return Json{{"identifier", set.identifier}, {"description", set.description}, {"permissions", set.permissions}};
}

// Lenient reader: a missing key, a value that is not an array, or an element that is not a string
// yields nothing rather than an error. Callers that need an entry must test for an empty result.
std::vector<std::string> strings(const Json& json, const char* key) {
  std::vector<std::string> out;
  if (json.contains(key) && json[key].is_array())
    for (const auto& v : json[key])
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace

std::string allow_permission_id(const std::string& command) { return "allow-" + hyphenated(command); }
std::string deny_permission_id(const std::string& command) { return "deny-" + hyphenated(command); }

PermissionManifest make_app_manifest(const std::vector<std::string>& own_commands) {
  PermissionManifest manifest;
  for (const auto& command : own_commands) add_command_permissions(manifest, command);
  return manifest;
}

// Permissions are not read from the document but generated from its "commands" list, two per name.
// Sets merely refer to them by id, and those references are not checked until resolve_capabilities
// expands them.
Result<std::pair<std::string, PermissionManifest>> manifest_from_json(const Json& json) {
  if (!json.is_object() || !json.contains("key") || !json["key"].is_string())
    return make_error("a permission manifest has no key");
  std::string key = json["key"].get<std::string>();
  PermissionManifest manifest;
  manifest.facility = json.value("facility", std::string());
  if (json.contains("commands")) {
    if (!json["commands"].is_array()) return make_error("manifest " + key + ": commands is not a list");
    for (const auto& command : json["commands"]) {
      if (!command.is_string()) return make_error("manifest " + key + ": a command name is not a string");
      add_command_permissions(manifest, command.get<std::string>());
    }
  }
  if (json.contains("default")) {
    auto set = set_from_json("default", json["default"]);
    if (!set) return make_error("manifest " + key + ": " + set.error());
    manifest.default_set = std::move(*set);
  }
  if (json.contains("sets")) {
    if (!json["sets"].is_object()) return make_error("manifest " + key + ": sets is not an object");
    for (const auto& [id, value] : json["sets"].items()) {
      auto set = set_from_json(id, value);
      if (!set) return make_error("manifest " + key + ": " + set.error());
      manifest.sets[id] = std::move(*set);
    }
  }
  return std::make_pair(key, std::move(manifest));
}

// Not the inverse of manifest_from_json: that reads "default" and "sets", while this writes
// "default_permission" and "permission_sets" and leaves out the facility.
Json manifest_to_json(const PermissionManifest& manifest) {
  Json permissions = Json::object();
  for (const auto& [id, permission] : manifest.permissions) {
    Json p{{"identifier", permission.identifier},
           {"commands", {{"allow", permission.commands_allowed}, {"deny", permission.commands_denied}}}};
    if (permission.description) p["description"] = *permission.description;
    permissions[id] = std::move(p);
  }
  Json sets = Json::object();
  for (const auto& [id, set] : manifest.sets) sets[id] = set_to_json(set);
  Json out{{"permissions", std::move(permissions)}, {"permission_sets", std::move(sets)}};
  out["default_permission"] = manifest.default_set ? set_to_json(*manifest.default_set) : Json(nullptr);
  out["global_scope_schema"] = manifest.global_scope_schema ? *manifest.global_scope_schema : Json(nullptr);
  return out;
}

Result<ResolvedAccess> resolve_capabilities(const std::vector<Json>& capabilities,
                                            const PermissionManifests& manifests) {
  ResolvedAccess access;
  // Known commands come from the manifests alone, whether or not a capability grants them, so a
  // command that exists but is not granted can be told from one that does not exist.
  for (const auto& [key, manifest] : manifests)
    for (const auto& [id, permission] : manifest.permissions) {
      for (const auto& c : permission.commands_allowed)
        access.known_commands.insert(manifest.facility.empty() ? c : manifest.facility + "." + c);
      for (const auto& c : permission.commands_denied)
        access.known_commands.insert(manifest.facility.empty() ? c : manifest.facility + "." + c);
    }

  // Expands a reference ("allow-x" of the own manifest, "<manifest>:<id>" of
  // another, "<manifest>:default") into the command permissions it stands for.
  std::function<Result<void>(const std::string&, const std::string&,
                             std::vector<std::pair<const PermissionManifest*, const CommandPermission*>>&, int)>
      expand = [&](const std::string& context_manifest, const std::string& reference,
                   std::vector<std::pair<const PermissionManifest*, const CommandPermission*>>& out,
                   int depth) -> Result<void> {
    // No visited list is kept, so this limit is what ends a set that includes itself: depth starts
    // at 0, and the call at 17 fails, which unwinds the whole expansion.
    if (depth > 16) return make_error("permission sets nest too deeply at " + reference);
    std::string manifest_key = context_manifest;
    std::string id = reference;
    // Splitting at the last colon lets a manifest key contain colons: "a:b:default" gives key
    // "a:b" and id "default". Without a colon the context manifest stays in force.
    auto colon = reference.rfind(':');
    if (colon != std::string::npos) {
      manifest_key = reference.substr(0, colon);
      id = reference.substr(colon + 1);
    }
    auto m = manifests.find(manifest_key);
    if (m == manifests.end()) return make_error("unknown permission manifest " + manifest_key + " in " + reference);
    const PermissionManifest& manifest = m->second;
    const PermissionSet* set = nullptr;
    // The order settles clashes: "default" means default_set even if sets holds that name, and a
    // set hides a permission with the same id.
    if (id == "default") {
      if (!manifest.default_set) return make_error("manifest " + manifest_key + " has no default set");
      set = &*manifest.default_set;
    } else if (auto s = manifest.sets.find(id); s != manifest.sets.end()) {
      set = &s->second;
    } else if (auto p = manifest.permissions.find(id); p != manifest.permissions.end()) {
      // These pointers refer into manifests, which the caller keeps alive for the whole call. A
      // permission reached by two paths is added twice.
      out.emplace_back(&manifest, &p->second);
      return {};
    } else {
      return make_error("unknown permission " + reference);
    }
    for (const auto& inner : set->permissions) {
      // Inner references are read relative to the manifest that owns the set, not the one that
      // named it, so a plugin's set can say "allow-x" for its own command.
      auto r = expand(manifest_key, inner, out, depth + 1);
      if (!r) return r;
    }
    return {};
  };

  // Ids start at 1 because 0 in a row means that no scope is attached.
  std::uint64_t next_scope = 1;
  for (const auto& capability : capabilities) {
    std::string name = capability.value("identifier", std::string("(unnamed)"));
    auto windows = strings(capability, "windows");
    auto webviews = strings(capability, "webviews");
    if (windows.empty() && webviews.empty()) return make_error("capability " + name + " names no window");
    bool local = capability.value("local", true);
    std::vector<std::string> remote_urls;
    if (capability.contains("remote")) remote_urls = strings(capability["remote"], "urls");
    // A capability is local unless it says otherwise; turning that off without naming a remote URL
    // would leave no origin to grant.
    if (!local && remote_urls.empty()) return make_error("capability " + name + " admits no page");
    if (!capability.contains("permissions") || !capability["permissions"].is_array())
      return make_error("capability " + name + " has no permission list");

    for (const auto& entry : capability["permissions"]) {
      std::string reference;
      std::optional<std::pair<Json, Json>> scope;
      if (entry.is_string()) {
        reference = entry.get<std::string>();
      } else if (entry.is_object() && entry.contains("identifier") && entry["identifier"].is_string()) {
        reference = entry["identifier"].get<std::string>();
        if (entry.contains("allow") || entry.contains("deny"))
          scope = std::make_pair(entry.value("allow", Json::array()), entry.value("deny", Json::array()));
      } else {
        return make_error("capability " + name + " has a malformed permission entry");
      }
      std::vector<std::pair<const PermissionManifest*, const CommandPermission*>> resolved;
      auto r = expand(kAppManifestKey, reference, resolved, 0);
      if (!r) return make_error("capability " + name + ": " + r.error());

      for (const auto& [manifest, permission] : resolved) {
        // An init-capture: clang before 16, which the code checks parse with, captures no structured binding.
        auto key_of = [manifest = manifest](const std::string& c) {
          return manifest->facility.empty() ? c : manifest->facility + "." + c;
        };
        // Writes the rows for one command: one if local, plus one per remote URL. A local
        // capability with two URLs gives three rows that share a scope id.
        auto add_rows = [&](const std::string& command, bool denied) {
          std::uint64_t scope_id = 0;
          // Denials carry no scope. Each allowed command gets its own id, even when one entry
          // expands to several commands, with a copy of the same scope.
          if (scope && !denied) {
            scope_id = next_scope++;
            access.scopes[scope_id] = *scope;
          }
          ResolvedGrant row{key_of(command), denied, false, {}, windows, webviews, scope_id};
          if (local) access.grants.push_back(row);
          for (const auto& url : remote_urls) {
            ResolvedGrant remote = row;
            remote.remote = true;
            remote.remote_url = url;
            access.grants.push_back(std::move(remote));
          }
        };
        for (const auto& c : permission->commands_allowed) add_rows(c, false);
        for (const auto& c : permission->commands_denied) add_rows(c, true);
      }
    }
  }
  // Groups the rows by command; stability keeps rows of one command in the order of the
  // capabilities that produced them.
  std::stable_sort(access.grants.begin(), access.grants.end(),
                   [](const ResolvedGrant& a, const ResolvedGrant& b) { return a.command < b.command; });
  return access;
}

}  // namespace velmora::fw
