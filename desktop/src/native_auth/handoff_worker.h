#pragma once
// The worker that carries one browser hand-off to its end on a thread of its
// own: register (when new), poll the status, exchange the verifier, commit.
#include <string>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

struct HandoffWorkerContext {
  fw::AppHandle* app = nullptr;  // the application outlives every worker
  PendingBrowserHandoff record;
  NativeSessionPtr session;
  bool register_intent = false;
};

void run_handoff_worker(HandoffWorkerContext context);

// Starts run_handoff_worker on a new detached thread. False when no thread could
// be started (the hand-off is then abandoned and the failure logged).
bool spawn_handoff_worker(fw::AppHandle& app, NativeSessionPtr session, PendingBrowserHandoff record,
                          bool register_intent);

// Commits the token of a finished hand-off, if it is still the current one.
void complete_browser_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                              std::string token);
// Logs a failed request while the hand-off is current.
void record_handoff_failure(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                            const std::string& code);

}  // namespace velmora
