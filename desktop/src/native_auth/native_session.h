#pragma once
// The process-wide sign-in state shared by the commands, the deep-link listener and
// the hand-off workers. One lock per field. Lock order when two are held:
// password_attempt before any other; verification_flow before verification_token;
// session_changed before browser_handoff_active. pending_handoff is never held
// together with another lock. No lock is held across a request, a file
// operation, a window operation, a log write or an event emission.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "velmora/framework/guarded.h"

namespace velmora {

struct PendingBrowserHandoff {
  std::string intent_id;
  std::string state;
  std::string verifier;
  bool operator==(const PendingBrowserHandoff&) const = default;
};

struct PasswordAttempt {
  std::uint64_t attempt = 0;
  bool in_progress = false;
};

struct NativeSession {
  fw::Guarded<std::optional<std::string>> session_token;
  fw::Guarded<std::optional<std::string>> verification_flow;
  fw::Guarded<std::optional<std::string>> verification_token;
  fw::Guarded<std::optional<PendingBrowserHandoff>> pending_handoff;
  fw::Guarded<PasswordAttempt> password_attempt;
  fw::Guarded<bool> session_changed;
  fw::Guarded<bool> browser_handoff_active;
  // The page told the shell it holds a signed-in session (its own, possibly
  // restored from an earlier run, or the native one); cleared by logout.
  fw::Guarded<bool> page_signed_in;
};

using NativeSessionPtr = std::shared_ptr<NativeSession>;

}  // namespace velmora
