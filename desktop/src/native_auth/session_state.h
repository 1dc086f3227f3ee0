#pragma once
// Field accessors of NativeSession. Each takes the lock of the field it works on
// and releases it before returning; a poisoned lock reads as absent/false and
// skips the write.
#include <optional>
#include <string>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

inline constexpr const char* kSessionChangedEvent = "velmora-native-session-changed";

void store_session_token(NativeSession& session, std::string token);
// Replaces the pending record, then sets browser_handoff_active (two separate holds).
void store_pending_handoff(NativeSession& session, PendingBrowserHandoff record);
bool is_browser_handoff_active(const NativeSession& session);
// The stored record has this intent id and state (the verifier is not compared).
bool is_current_handoff(const NativeSession& session, const std::string& intent_id, const std::string& state);
void mark_session_changed(NativeSession& session);

// Emits the session-changed event to every web view and native listener.
// Never throws; answers whether the emit succeeded.
bool emit_session_changed(fw::AppHandle& app, bool authenticated);

}  // namespace velmora
