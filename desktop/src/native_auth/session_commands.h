#pragma once
// The session commands the page calls, and the session snapshot it reads.
#include <optional>
#include <string>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

struct NativeSessionSnapshot {
  std::optional<std::string> access_token;
};

std::optional<std::string> current_session_token(const NativeSession& session);
// {"accessToken": <token or null>}, compact.
std::string serialize_native_session_snapshot(const NativeSessionSnapshot& snapshot);

void logout_native_session(fw::AppHandle& app, const NativeSessionPtr& session);
void complete_native_session_hydration(fw::AppHandle& app, const NativeSessionPtr& session);
void return_to_native_login(fw::AppHandle& app, const std::string& window_label, const NativeSessionPtr& session);
std::optional<std::string> take_native_verification_callback(const std::string& window_label,
                                                             const NativeSessionPtr& session);

}  // namespace velmora
