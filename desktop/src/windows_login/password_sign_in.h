#pragma once
// The password sign-in command. Blocking: the dispatcher runs it on the task pool.
#include <optional>
#include <string>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

// Nothing on success (token stored, "velmora-native-session-changed" emitted),
// otherwise one user-readable sentence.
std::optional<std::string> sign_in_windows(fw::AppHandle& app, const std::string& window_label,
                                           NativeSessionPtr session, std::string email, std::string password);

}  // namespace velmora
