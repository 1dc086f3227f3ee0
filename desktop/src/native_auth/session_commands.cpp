#include "native_auth/session_commands.h"

#include <mutex>

#include "app/main_window.h"
#include "native_auth/handoff_log.h"
#include "native_auth/session_state.h"

namespace velmora {

std::string serialize_native_session_snapshot(const NativeSessionSnapshot& snapshot) {
  fw::Json value = fw::Json::object();
  if (snapshot.access_token) value["accessToken"] = *snapshot.access_token;
  else value["accessToken"] = nullptr;
  return value.dump(-1, ' ', false, fw::Json::error_handler_t::replace);
}

void logout_native_session(fw::AppHandle& app, const NativeSessionPtr& session) {
  {
    // The attempt lock stays held while the other fields are cleared, so that a
    // password attempt can neither begin nor commit half-way through a logout.
    std::unique_lock attempt_lock(session->password_attempt.mutex());
    if (!session->password_attempt.poisoned_locked()) {
      auto& attempt = session->password_attempt.value_locked();
      attempt.attempt += 1;  // unsigned: wraps
      attempt.in_progress = false;
    } else {
      attempt_lock.unlock();
    }
    session->session_token.write(std::nullopt);
    session->pending_handoff.write(std::nullopt);
    session->session_changed.write(false);
    session->browser_handoff_active.write(false);
    session->page_signed_in.write(false);
  }
  if (app.has_window(kMainWindowLabel)) app.hide_window(kMainWindowLabel);
  show_main_window(app);
  emit_session_changed(app, false);
}

void complete_native_session_hydration(fw::AppHandle& app, const NativeSessionPtr& session) {
  // The page calls this once it holds a session and has loaded its user, also
  // for a session it restored from an earlier run that the shell never saw.
  session->page_signed_in.write(true);
  if (!current_session_token(*session)) return;
  bool acknowledged = false;
  {
    std::lock_guard changed_lock(session->session_changed.mutex());
    if (session->session_changed.poisoned_locked() || !session->session_changed.value_locked()) return;
    session->session_changed.value_locked() = false;
    session->browser_handoff_active.write(false);
    acknowledged = true;
  }
  if (acknowledged) append_handoff_log(app, "frontend_session_hydration", "complete");
}

void return_to_native_login(fw::AppHandle& app, const std::string& window_label, const NativeSessionPtr& session) {
  if (window_label != "account") return;
  session->verification_flow.write(std::nullopt);
  session->verification_token.write(std::nullopt);
  app.hide_window(window_label);
  show_main_window(app);
}

std::optional<std::string> take_native_verification_callback(const std::string& window_label,
                                                             const NativeSessionPtr& session) {
  if (window_label != "account") return std::nullopt;
  auto taken = session->verification_token.with([](std::optional<std::string>& token) {
    std::optional<std::string> out;
    out.swap(token);
    return out;
  });
  if (!taken) return std::nullopt;  // poisoned
  return *taken;
}

}  // namespace velmora
