#pragma once
// The worker that carries one browser hand-off to its end on a thread of its
// own: register (when new), poll the status, exchange the verifier, commit.
#include <string>

#include "native_auth/handoff_requests.h"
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

// How a failed hand-off ends: the result it logs, and whether its file goes
// too (after a final answer) or stays for a later start to finish.
struct HandoffEnd {
  std::string result;
  bool final_answer = false;
};

// The worker's step after one answer to the status request.
struct StatusStep {
  enum class Next { ask_again, exchange, end };
  Next next = Next::ask_again;
  HandoffEnd end;  // for Next::end
};
StatusStep step_after_status(const HandoffResult<std::string>& answer);

// Commits the token of a finished hand-off, if it is still the current one.
void complete_browser_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                              std::string token);
// Ends a hand-off that failed, while it is the current one: logs the result and
// forgets it in memory together with the active state, so that a password
// sign-in works at once. After a final answer its file goes too; otherwise the
// file stays for a later start to finish.
void end_failed_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                        const std::string& result, bool final_answer);
// Forgets the hand-off in memory (and its file, if asked) when it is the current one.
void release_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record, bool remove_file);

}  // namespace velmora
