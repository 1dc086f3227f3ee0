#pragma once
// The password sign-in command. Blocking: the dispatcher runs it on the task pool.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

// Nothing on success (token stored, "velmora-native-session-changed" emitted),
// otherwise one user-readable sentence.
std::optional<std::string> sign_in_windows(fw::AppHandle& app, const std::string& window_label,
                                           const NativeSessionPtr& session, std::string email, std::string password);

// The attempt guard: at most one attempt at a time, none while a session exists
// or a browser hand-off is active; a logout in between cancels the attempt.
struct SignInToken {
  std::string token;
};
struct SignInFailure {
  std::string message;
};
using SignInOutcome = std::variant<SignInToken, SignInFailure>;

// The attempt number, or the refusal sentence.
std::variant<std::uint64_t, std::string> begin_password_attempt(NativeSession& session,
                                                                const std::string& window_label);
// Nothing when the token was committed, else the sentence to answer.
std::optional<std::string> finish_password_attempt(NativeSession& session, std::uint64_t attempt,
                                                   SignInOutcome outcome);
// The token of a 2xx answer, or the sentence for the answer.
SignInOutcome read_login_response(bool success, const std::string& body);

}  // namespace velmora
