/*
 * Decides whether a page's request may run a command, and builds the table that this decision
 * reads. build_access_table turns compiled rows into granted and denied lists keyed by command,
 * parsing every pattern up front. decide_access then takes a request through the known-command
 * check, the denied rows and the granted rows, collecting scope values from the granted rows that
 * fit.
 */
#include "velmora/framework/access_table.h"

#include <stdexcept>

namespace velmora::fw {

// The text before the first dot: "http.fetch" gives "http", while a key without a dot gives "",
// which decide_access treats as one of the application's own commands.
std::string command_facility(const std::string& key) {
  auto dot = key.find('.');
  return dot == std::string::npos ? std::string() : key.substr(0, dot);
}

std::string command_not_found_text(const std::string& key) { return "Command " + key + " not found"; }
std::string command_not_allowed_text(const std::string& key) { return "Command " + key + " not allowed by ACL"; }

namespace {

bool any_matches(const std::vector<GlobPattern>& patterns, const std::string& label) {
  for (const auto& pattern : patterns)
    if (pattern.matches(label)) return true;
  return false;
}

// Either label list is enough to match, and an empty list matches nothing, so a row with both
// lists empty never fits.
bool grant_fits(const CommandGrant& grant, const InvokeRequest& request, const std::optional<Url>& page) {
  if (!any_matches(grant.window_labels, request.window_label) &&
      !any_matches(grant.webview_labels, request.webview_label))
    return false;
  if (grant.context == CallContext::Local) return request.is_local;
  // A remote grant never admits an embedded page, even one whose URL would match.
  return !request.is_local && page && grant.remote_url && grant.remote_url->matches(*page);
}

void append_scope(const CommandAccessTable& table, const CommandGrant& grant, AccessDecision& decision) {
  if (!grant.scope_id) return;
  auto it = table.scopes.find(*grant.scope_id);
  if (it == table.scopes.end()) return;
  for (const auto& value : it->second.allow) decision.scope_allow.push_back(value);
  for (const auto& value : it->second.deny) decision.scope_deny.push_back(value);
}

}  // namespace

AccessDecision decide_access(const CommandAccessTable& table, const InvokeRequest& request) {
  AccessDecision decision;
  const std::string& key = request.command;
  if (!table.known_commands.count(key)) {
    decision.verdict = AccessVerdict::NotFound;
    return decision;
  }
  const std::string facility = command_facility(key);
  if (facility.empty() && !table.own_commands_subject) {
    decision.verdict = AccessVerdict::Allowed;
    return decision;
  }

  // A remote page whose URL does not parse leaves this empty, and then no row can fit it.
  std::optional<Url> page = request.is_local ? std::nullopt : parse_url(request.page_url);
  // Denied rows come first, so one that fits wins over any number of fitting grants.
  auto denied = table.denied.find(key);
  if (denied != table.denied.end())
    for (const auto& grant : denied->second)
      if (grant_fits(grant, request, page)) return decision;  // NotAllowed

  auto grants = table.grants.find(key);
  if (grants == table.grants.end()) return decision;
  bool admitted = false;
  // The loop does not stop at the first fit: scopes of all fitting grants add up, so two grants
  // allowing one value each yield two allow entries.
  for (const auto& grant : grants->second) {
    if (!grant_fits(grant, request, page)) continue;
    admitted = true;
    append_scope(table, grant, decision);
  }
  if (!admitted) return decision;

  decision.verdict = AccessVerdict::Allowed;
  // Facility-wide scope values are added only once a grant has admitted the command; they never
  // admit it by themselves.
  auto global = table.global_scopes.find(facility);
  if (global != table.global_scopes.end()) {
    for (const auto& value : global->second.allow) decision.scope_allow.push_back(value);
    for (const auto& value : global->second.deny) decision.scope_deny.push_back(value);
  }
  return decision;
}

// Throws std::runtime_error on a label or URL pattern that does not parse, so a bad row yields no
// table instead of being skipped.
CommandAccessTable build_access_table(const CompiledAccessData& data) {
  CommandAccessTable table;
  table.own_commands_subject = data.own_commands_subject;
  for (const char* key : data.known_commands) table.known_commands.insert(key);
  auto globs = [](const std::vector<const char*>& texts) {
    std::vector<GlobPattern> out;
    for (const char* text : texts) {
      auto glob = GlobPattern::parse(text);
      if (!glob) throw std::runtime_error(std::string("invalid window label pattern: ") + text);
      out.push_back(std::move(*glob));
    }
    return out;
  };
  for (const auto& row : data.grants) {
    CommandGrant grant;
    grant.context = row.remote ? CallContext::Remote : CallContext::Local;
    if (row.remote) {
      auto pattern = UrlPattern::parse(row.remote_url ? row.remote_url : "");
      if (!pattern)
        throw std::runtime_error(std::string("invalid URL pattern: ") + (row.remote_url ? row.remote_url : ""));
      grant.remote_url = std::move(*pattern);
    }
    grant.window_labels = globs(row.window_labels);
    grant.webview_labels = globs(row.webview_labels);
    // Id 0 means no scope, so the field stays unset and append_scope adds nothing for this row.
    if (row.scope_id != 0) grant.scope_id = row.scope_id;
    (row.denied ? table.denied : table.grants)[row.command].push_back(std::move(grant));
  }
  for (const auto& row : data.scopes) {
    GrantScope scope;
    auto allow = Json::parse(row.allow_json);
    auto deny = Json::parse(row.deny_json);
    scope.allow.assign(allow.begin(), allow.end());
    scope.deny.assign(deny.begin(), deny.end());
    // A repeated id replaces the earlier scope.
    table.scopes[row.id] = std::move(scope);
  }
  return table;
}

}  // namespace velmora::fw
