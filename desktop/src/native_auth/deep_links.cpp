/*
 * Takes opened deep links and acts on at most one of them: a browser sign-in or an e-mail
 * verification. A payload is parsed into URLs, the dispatcher looks for a sign-in intent and then
 * for a verification link, and the matching handler updates the shared session. A sign-in is
 * recorded in memory, then written out, and only then given to a worker. Exceptions end here and
 * do not reach the event loop.
 */
#include "native_auth/deep_links.h"

#include <openssl/crypto.h>

#include <array>

#include "native_auth/crypto.h"
#include "native_auth/handoff_log.h"
#include "native_auth/handoff_runtime.h"
#include "native_auth/handoff_worker.h"
#include "native_auth/pending_handoff.h"
#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"

namespace velmora {

namespace {

// A text of exactly 65536 bytes is still accepted.
constexpr std::size_t kMaxListenerPayloadBytes = 64 * 1024;

void start_browser_handoff(fw::AppHandle& app, const NativeSessionPtr& session, const std::string& intent_id) {
  // A signed-in user is never switched to another account by a link that any
  // web page could have opened, whether the shell or only the page holds the session.
  if (current_session_token(*session) || session->page_signed_in.read().value_or(false)) {
    append_handoff_log(app, "custom_protocol", "ignored_signed_in");
    return;
  }
  append_handoff_log(app, "custom_protocol", "received");

  std::optional<PendingBrowserHandoff> stored;
  if (auto copy = session->pending_handoff.read()) stored = *copy;

  PendingBrowserHandoff record;
  // Opening the link of the stored intent again keeps its state and verifier, so whatever was
  // already derived from them still matches. Another intent gets a fresh pair and replaces the
  // stored record.
  if (stored && stored->intent_id == intent_id) {
    record = *stored;
  } else {
    auto state = generate_handoff_secret(app);
    // The second draw is skipped when the first fails, and a hand-off needs both.
    auto verifier = state ? generate_handoff_secret(app) : std::nullopt;
    if (!state || !verifier) {
      append_handoff_log(app, "api_handoff_failure", "random_unavailable");
      return;
    }
    record = PendingBrowserHandoff{intent_id, std::move(*state), std::move(*verifier)};
  }

  // Memory is set before the write, so a failed write has to be undone through end_failed_handoff.
  store_pending_handoff(*session, record);
  if (!write_pending_handoff(app, record)) {
    // No worker runs for it, so it must not hold off a password sign-in.
    end_failed_handoff(app, *session, record, "local_persistence", false);
    return;
  }
  spawn_handoff_worker(app, session, std::move(record), true);
}

// Stores flow and token under both locks, so that no holder of the locks sees one without the
// other. Code that needs both must lock flow before token, or two threads could block each other.
void keep_verification_callback(NativeSession& session, VerifyEmailLink link) {
  std::lock_guard flow_lock(session.verification_flow.mutex());
  if (session.verification_flow.poisoned_locked()) return;
  std::lock_guard token_lock(session.verification_token.mutex());
  if (session.verification_token.poisoned_locked()) return;
  auto& flow = session.verification_flow.value_locked();
  auto& token = session.verification_token.value_locked();
  // A link for another flow is dropped once a flow is known, and a token already waiting is never
  // overwritten: the first link wins.
  if (flow && *flow != link.flow) return;
  if (token) return;
  flow = std::move(link.flow);
  token = std::move(link.token);
}

}  // namespace

// Joins two UUIDs of 32 digits into a 64-character secret with 244 random bits. A source that
// throws counts as one that returned false, and either gives an empty result.
std::optional<std::string> generate_handoff_secret(fw::AppHandle& app) {
  auto runtime = handoff_runtime(app);
  std::string secret;
  for (int half = 0; half < 2; ++half) {
    std::array<std::uint8_t, 16> bytes{};
    bool ok = false;
    try {
      ok = runtime.random_bytes(bytes.data(), bytes.size());
    } catch (...) {
      ok = false;
    }
    if (!ok) {
      OPENSSL_cleanse(bytes.data(), bytes.size());
      // On failure in the second round the first half is already in the string, so it is wiped as
      // well. OPENSSL_cleanse is used because a plain memset before release may be optimised away.
      if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
      return std::nullopt;
    }
    secret += uuid_v4_simple(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
  }
  return secret;
}

void handle_deep_link_urls(fw::AppHandle& app, const NativeSessionPtr& session, const std::vector<fw::Url>& urls) {
  try {
    // A sign-in intent anywhere in the list goes before every verification link. The return ends
    // the handling even when the intent is then ignored because the user is signed in.
    for (const auto& url : urls)
      if (auto intent = parse_authenticate_intent(url)) return start_browser_handoff(app, session, *intent);
    for (const auto& url : urls)
      if (auto link = parse_verify_email(url)) return keep_verification_callback(*session, std::move(*link));
  } catch (...) {
    // Runs inside the event loop's callbacks: a failure ends this link's handling only.
  }
}

// Accepts a JSON array of links or a string holding the text of one. The list counts as a whole: a
// single entry that is not a string or does not parse as a deep link drops all the others.
void on_deep_link_open_url(fw::AppHandle& app, const NativeSessionPtr& session, const fw::Json& payload) {
  try {
    fw::Json list = payload;
    if (payload.is_string()) {
      const auto& text = payload.get_ref<const std::string&>();
      // The size is tested before parsing, so an oversized text costs no parse.
      if (text.size() > kMaxListenerPayloadBytes) return;
      list = fw::Json::parse(text);  // strict: trailing text fails
    }
    if (!list.is_array()) return;
    std::vector<fw::Url> urls;
    for (const auto& item : list) {
      if (!item.is_string()) return;
      auto url = parse_deep_link(item.get_ref<const std::string&>());
      if (!url) return;
      urls.push_back(std::move(*url));
    }
    handle_deep_link_urls(app, session, urls);
  } catch (...) {
    // An unreadable payload is ignored without a trace.
  }
}

}  // namespace velmora
