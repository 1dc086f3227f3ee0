// Placeholders until the native session and the browser hand-off land.
#include "native_auth/session_commands.h"
#include "native_auth/startup_handoff.h"

namespace velmora {

// Until the real session arrives, each function here answers with its empty result and changes
// nothing. A caller sees no token and a snapshot whose accessToken is null, which is valid JSON
// that the page can parse.
std::optional<std::string> current_session_token(const NativeSession&) { return std::nullopt; }
std::string serialize_native_session_snapshot(const NativeSessionSnapshot&) { return R"({"accessToken":null})"; }
void logout_native_session(fw::AppHandle&, const NativeSessionPtr&) {}
void complete_native_session_hydration(fw::AppHandle&, const NativeSessionPtr&) {}
void return_to_native_login(fw::AppHandle&, const std::string&, const NativeSessionPtr&) {}
std::optional<std::string> take_native_verification_callback(const std::string&, const NativeSessionPtr&) {
  return std::nullopt;
}
// False tells the start-up code that no link or saved record started a hand-off.
bool handle_startup_deep_links(fw::AppHandle&, NativeSessionPtr) { return false; }
bool restore_pending_handoff(fw::AppHandle&, NativeSessionPtr) { return false; }

}  // namespace velmora
