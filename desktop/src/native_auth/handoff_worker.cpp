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

// Deletes the pending file only while this hand-off is the current one. The
// test and the deletion are one hold of the record's lock, so an older worker
// can never delete the file of a newer hand-off written in between.
void remove_file_if_current(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record) {
  std::lock_guard lock(session.pending_handoff.mutex());
  if (session.pending_handoff.poisoned_locked()) return;
  const auto& stored = session.pending_handoff.value_locked();
  if (stored && stored->intent_id == record.intent_id && stored->state == record.state) remove_pending_handoff(app);
}

// Ends the worker for an answer that says the service no longer knows this
// hand-off: the pending file goes, so the next start does not resume it.
void fail_terminally(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                     const std::string& result) {
  remove_file_if_current(app, session, record);
  if (is_current(session, record)) append_handoff_log(app, kFailure, result);
}

bool service_forgot_intent(const NativeAuthError& error) {
  return error.kind == NativeAuthError::Kind::Http && (error.status == 404 || error.status == 410);
}

void fail_request(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                  const NativeAuthError& error) {
  if (service_forgot_intent(error))
    fail_terminally(app, session, record, handoff_error_code(error));
  else
    record_handoff_failure(app, session, record, handoff_error_code(error));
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
      if (is_current(session, record)) append_handoff_log(app, kFailure, "timeout");
      return;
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
    return fail_terminally(app, session, record, text == "expired" ? "expired" : "terminal_state");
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

void record_handoff_failure(fw::AppHandle& app, NativeSession& session, const PendingBrowserHandoff& record,
                            const std::string& code) {
  if (is_current(session, record)) append_handoff_log(app, kFailure, code);
}

}  // namespace velmora
