/*
 * Reads and writes single fields of the shared NativeSession through their own locks, and
 * announces session changes to the app. No lock spans two fields, so a caller that needs several
 * fields to agree must hold the locks itself.
 */
#include "native_auth/session_state.h"

#include "native_auth/session_commands.h"

namespace velmora {

std::optional<std::string> current_session_token(const NativeSession& session) {
  auto token = session.session_token.read();
  if (!token) return std::nullopt;  // poisoned
  return *token;
}

void store_session_token(NativeSession& session, std::string token) {
  session.session_token.write(std::optional<std::string>(std::move(token)));
}

void store_pending_handoff(NativeSession& session, PendingBrowserHandoff record) {
  // The record goes in first, so this call never raises the active flag ahead of its record.
  session.pending_handoff.write(std::optional<PendingBrowserHandoff>(std::move(record)));
  session.browser_handoff_active.write(true);
}

bool is_browser_handoff_active(const NativeSession& session) {
  return session.browser_handoff_active.read().value_or(false);
}

bool is_current_handoff(const NativeSession& session, const std::string& intent_id, const std::string& state) {
  // Copy under the lock, compare after releasing it.
  auto stored = session.pending_handoff.read();
  // The outer optional is empty for a poisoned lock, the inner one when no hand-off is pending;
  // neither matches any id.
  if (!stored || !stored->has_value()) return false;
  return (*stored)->intent_id == intent_id && (*stored)->state == state;
}

void mark_session_changed(NativeSession& session) { session.session_changed.write(true); }

bool emit_session_changed(fw::AppHandle& app, bool authenticated) {
  try {
    return app.emit(kSessionChangedEvent, fw::Json{{"authenticated", authenticated}}).ok();
  } catch (...) {
    return false;
  }
}

}  // namespace velmora
