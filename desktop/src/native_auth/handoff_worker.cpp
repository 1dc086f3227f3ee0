#include "native_auth/handoff_worker.h"

#include <openssl/crypto.h>

#include <mutex>

#include "native_auth/handoff_log.h"
#include "native_auth/handoff_requests.h"
#include "native_auth/handoff_runtime.h"
#include "native_auth/pending_handoff.h"
#include "native_auth/session_state.h"

namespace velmora {

namespace {

constexpr const char* kFailure = "api_handoff_failure";

bool is_current(NativeSession& session, const PendingBrowserHandoff& record) {
  return is_current_handoff(session, record.intent_id, record.state);
}

// An answer after which polling again can never succeed: the service refused or
// does not know the hand-off, or answered something unreadable. Silence, a busy
// or failing service (429, 408, 5xx) may pass, so their record stays on disk.
bool is_final_answer(const NativeAuthError& error) {
  if (error.kind == NativeAuthError::Kind::InvalidResponse) return true;
  if (error.kind != NativeAuthError::Kind::Http) return false;
  return error.status < 500 && error.status != 408 && error.status != 429;
}

void fail_request(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                  const NativeAuthError& error) {
  end_failed_handoff(app, session, record, handoff_error_code(error), is_final_answer(error));
}

void run_worker_steps(HandoffWorkerContext& context) {
  fw::AppHandle& app = *context.app;
  NativeSession& session = *context.session;
  const PendingBrowserHandoff& record = context.record;
  const HandoffRuntime runtime = handoff_runtime(app);
  const NativeApiConfig config = native_api_config(app);

  if (context.register_intent) {
    auto registered = register_handoff_intent(config, record);
    if (auto* error = std::get_if<NativeAuthError>(&registered)) return fail_request(app, session, record, *error);
    append_handoff_log(app, "api_registration", "complete");
  }

  const auto polling_started = runtime.now();
  for (;;) {
    if (runtime.now() - polling_started >= runtime.poll_limit) {
      // The service may still answer a later start: the record stays on disk.
      return end_failed_handoff(app, session, record, "timeout", false);
    }
    if (!is_current(session, record)) return;

    auto status = fetch_handoff_status(config, record);
    if (auto* error = std::get_if<NativeAuthError>(&status)) {
      if (error->kind == NativeAuthError::Kind::Transport) {
        runtime.sleep(runtime.poll_pause);
        continue;
      }
      return fail_request(app, session, record, *error);
    }
    const std::string& text = std::get<std::string>(status);
    if (text == "created" || text == "native_registered") {
      runtime.sleep(runtime.poll_pause);
      continue;
    }
    if (text == "authorized") break;
    return end_failed_handoff(app, session, record, text == "expired" ? "expired" : "terminal_state", true);
  }

  append_handoff_log(app, "browser_authorization", "complete");
  auto exchanged = exchange_handoff_token(config, record);
  if (auto* error = std::get_if<NativeAuthError>(&exchanged)) return fail_request(app, session, record, *error);
  append_handoff_log(app, "api_exchange", "complete");
  complete_browser_handoff(app, session, record, std::get<std::string>(std::move(exchanged)));
}

void wipe_record(PendingBrowserHandoff& record) {
  if (!record.verifier.empty()) OPENSSL_cleanse(record.verifier.data(), record.verifier.size());
  if (!record.state.empty()) OPENSSL_cleanse(record.state.data(), record.state.size());
}

}  // namespace

void run_handoff_worker(HandoffWorkerContext context) {
  try {
    run_worker_steps(context);
  } catch (...) {
    // Nothing may escape a detached thread; the hand-off simply ends here.
  }
  wipe_record(context.record);
}

bool spawn_handoff_worker(fw::AppHandle& app, NativeSessionPtr session, PendingBrowserHandoff record,
                          bool register_intent) {
  HandoffRuntime runtime = handoff_runtime(app);
  auto context = std::make_shared<HandoffWorkerContext>(
      HandoffWorkerContext{&app, std::move(record), std::move(session), register_intent});
  handoff_worker_started();
  bool started = false;
  try {
    started = runtime.start_detached([context]() mutable {
      run_handoff_worker(std::move(*context));
      context.reset();
      handoff_worker_finished();
    });
  } catch (...) {
    started = false;
  }
  if (!started) {
    handoff_worker_finished();
    append_handoff_log(app, kFailure, "worker_unavailable");
    // Nothing carries this hand-off on in this run; a later start may.
    release_handoff(app, *context->session, context->record, false);
  }
  return started;
}

void complete_browser_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                              std::string token) {
  {
    std::lock_guard lock(session.pending_handoff.mutex());
    if (session.pending_handoff.poisoned_locked()) return;
    auto& stored = session.pending_handoff.value_locked();
    if (!stored || stored->intent_id != record.intent_id || stored->state != record.state) return;
    stored.reset();
    // Deleted under the same hold: a newer hand-off cannot slip its file in between.
    remove_pending_handoff(app);
  }
  store_session_token(session, std::move(token));
  session.session_changed.write(true);
  append_handoff_log(app, "session_persistence", "complete");
  emit_session_changed(app, true);
  append_handoff_log(app, "frontend_hydration_event", "emitted");
  append_handoff_log(app, "workspace_navigation", "awaiting_frontend_hydration");
}

void release_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                     bool remove_file) {
  {
    std::lock_guard lock(session.pending_handoff.mutex());
    if (session.pending_handoff.poisoned_locked()) return;
    auto& stored = session.pending_handoff.value_locked();
    if (!stored || stored->intent_id != record.intent_id || stored->state != record.state) return;
    stored.reset();
    // Under the same hold: a newer hand-off cannot slip its file in between.
    if (remove_file) remove_pending_handoff(app);
  }
  session.browser_handoff_active.write(false);
  // A newer hand-off stored since keeps its own active state.
  if (auto pending = session.pending_handoff.read(); pending && pending->has_value())
    session.browser_handoff_active.write(true);
}

void end_failed_handoff(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                        const std::string& result, bool final_answer) {
  if (!is_current(session, record)) return;
  append_handoff_log(app, kFailure, result);
  release_handoff(app, session, record, final_answer);
}

}  // namespace velmora
