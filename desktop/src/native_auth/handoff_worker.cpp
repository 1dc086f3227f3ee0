#include "native_auth/handoff_worker.h"

#include <openssl/crypto.h>

#include <mutex>
#include <optional>
#include <variant>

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

HandoffEnd end_of(const NativeAuthError& error) { return {handoff_error_code(error), is_final_answer(error)}; }

// What every step of one hand-off works with.
struct Handoff {
  fw::AppHandle& app;
  NativeSession& session;
  const PendingBrowserHandoff& record;
  HandoffRuntime runtime;
  NativeApiConfig config;
};

void fail(const Handoff& handoff, const HandoffEnd& end) {
  end_failed_handoff(handoff.app, handoff.session, handoff.record, end.result, end.final_answer);
}

// Registers a new hand-off with the service; false when that failed and ended it.
bool register_intent(const Handoff& handoff) {
  auto registered = register_handoff_intent(handoff.config, handoff.record);
  if (auto* error = std::get_if<NativeAuthError>(&registered)) {
    fail(handoff, end_of(*error));
    return false;
  }
  append_handoff_log(handoff.app, "api_registration", "complete");
  return true;
}

// Asks for the status, a pause apart, until the browser authorized the
// hand-off; false when it ended instead (a failure, the time limit, or another
// hand-off or a sign-out took its place).
bool wait_for_authorization(const Handoff& handoff) {
  const auto started = handoff.runtime.now();
  for (;;) {
    if (handoff.runtime.now() - started >= handoff.runtime.poll_limit) {
      // The service may still answer a later start: the record stays on disk.
      fail(handoff, {"timeout", false});
      return false;
    }
    if (!is_current(handoff.session, handoff.record)) return false;
    const StatusStep step = step_after_status(fetch_handoff_status(handoff.config, handoff.record));
    switch (step.next) {
      case StatusStep::Next::ask_again: handoff.runtime.sleep(handoff.runtime.poll_pause); break;
      case StatusStep::Next::exchange:
        append_handoff_log(handoff.app, "browser_authorization", "complete");
        return true;
      case StatusStep::Next::end: fail(handoff, step.end); return false;
    }
  }
}

// Exchanges the verifier for the session token; nothing when that failed and ended the hand-off.
std::optional<std::string> exchange_token(const Handoff& handoff) {
  auto exchanged = exchange_handoff_token(handoff.config, handoff.record);
  if (auto* error = std::get_if<NativeAuthError>(&exchanged)) {
    fail(handoff, end_of(*error));
    return std::nullopt;
  }
  append_handoff_log(handoff.app, "api_exchange", "complete");
  return std::get<std::string>(std::move(exchanged));
}

void carry_handoff(HandoffWorkerContext& context) {
  const Handoff handoff{*context.app, *context.session, context.record, handoff_runtime(*context.app),
                        native_api_config(*context.app)};
  if (context.register_intent && !register_intent(handoff)) return;
  if (!wait_for_authorization(handoff)) return;
  if (auto token = exchange_token(handoff)) {
    complete_browser_handoff(handoff.app, handoff.session, handoff.record, std::move(*token));
  }
}

void wipe_record(PendingBrowserHandoff& record) {
  if (!record.verifier.empty()) OPENSSL_cleanse(record.verifier.data(), record.verifier.size());
  if (!record.state.empty()) OPENSSL_cleanse(record.state.data(), record.state.size());
}

}  // namespace

StatusStep step_after_status(const HandoffResult<std::string>& answer) {
  if (auto* error = std::get_if<NativeAuthError>(&answer)) {
    // Unreachable for now: the next request may get through.
    if (error->kind == NativeAuthError::Kind::Transport) return {StatusStep::Next::ask_again, {}};
    return {StatusStep::Next::end, end_of(*error)};
  }
  const std::string& status = std::get<std::string>(answer);
  if (status == "created" || status == "native_registered") return {StatusStep::Next::ask_again, {}};
  if (status == "authorized") return {StatusStep::Next::exchange, {}};
  return {StatusStep::Next::end, {status == "expired" ? "expired" : "terminal_state", true}};
}

void run_handoff_worker(HandoffWorkerContext context) {
  try {
    carry_handoff(context);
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
