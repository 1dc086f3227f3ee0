/*
 * Carries one password sign-in from typed credentials to a stored session token. sign_in_windows
 * trims the email, claims a number from begin_password_attempt, posts the credentials without
 * holding the attempt lock, then gives outcome and number to finish_password_attempt, which
 * commits the token only if that attempt is still current. The lock in session.password_attempt
 * guards the number and the in_progress flag. The change event goes out after the commit, once
 * that lock is released.
 */
#include "windows_login/password_sign_in.h"

#include <openssl/crypto.h>

#include <exception>
#include <mutex>
#include <string_view>

#include "app/main_window.h"
#include "native_auth/native_api.h"
#include "native_auth/service_http.h"
#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"
#include "native_auth/strict_json.h"
#include "native_auth/text_trim.h"

namespace velmora {

namespace {

constexpr const char* kEnterCredentials = "Enter your email and password.";
constexpr const char* kMainWindowOnly = "Sign-in is only available in the VELMORA main window.";
constexpr const char* kUnavailable = "Sign-in is unavailable.";
constexpr const char* kAlreadyInProgress = "Another sign-in is already in progress.";
constexpr const char* kUnreachable = "Unable to reach VELMORA. Check your connection and try again.";
constexpr const char* kUnreadable = "The sign-in response could not be read.";
constexpr const char* kNotValid = "The sign-in response was not valid.";
constexpr const char* kInvalidCredentials = "Invalid email or password.";
constexpr const char* kCancelled = "This sign-in was cancelled. Please sign in again.";
constexpr const char* kBrowserSignIn = "A secure browser sign-in is in progress.";
constexpr const char* kSessionNotLoaded = "The session could not be loaded. Please relaunch VELMORA.";

// Marks the held lock poisoned when its holder leaves by an exception.
class PoisonOnFailure {
 public:
  // The count of exceptions already in flight is kept, so the destructor reacts only to one that
  // began during this guard's life.
  explicit PoisonOnFailure(fw::Guarded<PasswordAttempt>& lock) : lock_(lock), exceptions_(std::uncaught_exceptions()) {}
  ~PoisonOnFailure() {
    if (std::uncaught_exceptions() > exceptions_) lock_.mark_poisoned_locked();
  }

 private:
  fw::Guarded<PasswordAttempt>& lock_;
  int exceptions_;
};

void wipe(std::string& s) {
  // OPENSSL_cleanse is a write the optimiser will not drop, unlike a memset on a buffer about to
  // be released.
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

// The compact body {"email":…,"password":…}, in a buffer sized up front so no
// copy of the password is left behind by a reallocation.
std::string login_body(const std::string& email, const std::string& password) {
  std::string body;
  // The longest JSON escape turns one byte into six characters, hence the factor 6. Keys,
  // punctuation and quotes take 26 characters, within the 38 added. A 10-byte email and an 8-byte
  // password reserve 32 + 108 + 6 = 146.
  body.reserve(32 + 6 * (email.size() + password.size()) + 6);
  body += "{\"email\":";
  append_json_string(body, email);
  body += ",\"password\":";
  append_json_string(body, password);
  body += '}';
  return body;
}

SignInOutcome post_credentials(const NativeApiConfig& config, const std::string& email, const std::string& password) {
  std::string body = login_body(email, password);
  ServiceRequest request;
  request.method = "POST";
  request.url = config.base_url + "/auth/login";
  request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  request.body = body;
  request.total_timeout = config.login_timeout;
  request.connect_timeout = config.login_timeout;
  request.ca_file = config.ca_file;
  ServiceResponse response = perform_service_request(request);
  wipe(body);
  // The order separates a service that never answered from one whose answer broke off after its
  // head.
  if (!response.head_received) return SignInFailure{kUnreachable};
  if (!response.body_read) return SignInFailure{kUnreadable};
  bool success = response.status >= 200 && response.status <= 299;
  SignInOutcome outcome = read_login_response(success, response.body);
  wipe(response.body);
  return outcome;
}

}  // namespace

std::variant<std::uint64_t, std::string> begin_password_attempt(NativeSession& session,
                                                                const std::string& window_label) {
  if (window_label != kMainWindowLabel) return std::string(kMainWindowOnly);
  std::lock_guard attempt_lock(session.password_attempt.mutex());
  // Once the lock is marked poisoned, later begin and finish calls both answer kUnavailable.
  if (session.password_attempt.poisoned_locked()) return std::string(kUnavailable);
  // Declared after the lock_guard, so it is destroyed first and sets the mark while the mutex is
  // still held.
  PoisonOnFailure guard(session.password_attempt);
  auto& state = session.password_attempt.value_locked();
  // Tested and set under one hold of the lock, so two callers cannot both find in_progress false.
  if (state.in_progress || current_session_token(session).has_value() || is_browser_handoff_active(session))
    return std::string(kAlreadyInProgress);
  state.attempt += 1;
  state.in_progress = true;
  return state.attempt;
}

std::optional<std::string> finish_password_attempt(NativeSession& session, std::uint64_t attempt,
                                                   SignInOutcome outcome) {
  std::lock_guard attempt_lock(session.password_attempt.mutex());
  if (session.password_attempt.poisoned_locked()) return std::string(kUnavailable);
  auto& state = session.password_attempt.value_locked();
  PoisonOnFailure guard(session.password_attempt);
  // The number tells a late finish from the current attempt. If attempt 4 was cancelled and 5 has
  // begun, finishing 4 answers kCancelled and leaves in_progress set for 5.
  if (state.attempt != attempt || !state.in_progress) return std::string(kCancelled);
  // Cleared before the outcome is examined, so a failed sign-in also lets the next one begin.
  state.in_progress = false;
  // A browser hand-off that became active during the request wins, and even a good token is
  // dropped.
  if (is_browser_handoff_active(session)) return std::string(kBrowserSignIn);
  if (auto* failure = std::get_if<SignInFailure>(&outcome)) return failure->message;
  auto& token = std::get<SignInToken>(outcome).token;
  if (trim_unicode(token).empty()) return std::string(kNotValid);
  // The token is stored as received; trimming serves only to detect a blank one.
  store_session_token(session, std::move(token));
  mark_session_changed(session);
  return std::nullopt;
}

SignInOutcome read_login_response(bool success, const std::string& body) {
  auto parsed = parse_strict_json(body);
  if (success) {
    // A repeated access_token is refused, so no choice between two values is ever made.
    if (!parsed || !parsed->value.is_object() || parsed->has_repeated("access_token")) return SignInFailure{kNotValid};
    auto it = parsed->value.find("access_token");
    if (it == parsed->value.end() || !it->is_string()) return SignInFailure{kNotValid};
    std::string token = it->get<std::string>();
    if (trim_unicode(token).empty()) return SignInFailure{kNotValid};
    return SignInToken{std::move(token)};
  }
  // The status plays no part in the text: {"detail":"Locked"} gives "Locked", while a body without
  // a string detail gives kInvalidCredentials.
  if (!parsed || !parsed->value.is_object() || parsed->has_repeated("detail"))
    return SignInFailure{kInvalidCredentials};
  auto it = parsed->value.find("detail");
  if (it == parsed->value.end() || it->is_null()) return SignInFailure{kInvalidCredentials};
  if (!it->is_string()) return SignInFailure{kInvalidCredentials};
  return SignInFailure{it->get<std::string>()};
}

std::optional<std::string> sign_in_windows(fw::AppHandle& app, const std::string& window_label,
                                           const NativeSessionPtr& session, std::string email, std::string password) {
  std::string trimmed_email;
  try {
    trimmed_email = trim_unicode(email);
  } catch (...) {
    wipe(password);
    return std::string(kUnavailable);
  }
  wipe(email);
  // The password is tested as typed, so one made of spaces passes, while an email of spaces is
  // empty after trimming.
  if (trimmed_email.empty() || password.empty()) {
    wipe(trimmed_email);
    wipe(password);
    return std::string(kEnterCredentials);
  }

  std::variant<std::uint64_t, std::string> begun;
  try {
    begun = begin_password_attempt(*session, window_label);
  } catch (...) {
    // A throw counts as a refusal: there is no attempt number, so finish_password_attempt must not
    // be called.
    begun = std::string(kUnavailable);
  }
  if (auto* refusal = std::get_if<std::string>(&begun)) {
    wipe(trimmed_email);
    wipe(password);
    return *refusal;
  }
  std::uint64_t attempt = std::get<std::uint64_t>(begun);

  // From here on every path reaches finish_password_attempt, which clears in_progress.
  SignInOutcome outcome = SignInFailure{kUnreachable};
  try {
    outcome = post_credentials(native_api_config(app), trimmed_email, password);
  } catch (...) {
    // The exception must stop here. If it skipped the finish below, in_progress would stay set and
    // later sign-ins would get kAlreadyInProgress.
    outcome = SignInFailure{kUnreachable};
  }
  wipe(trimmed_email);
  wipe(password);

  std::optional<std::string> finished;
  try {
    finished = finish_password_attempt(*session, attempt, std::move(outcome));
  } catch (...) {
    finished = std::string(kUnavailable);
  }
  if (finished) return finished;

  // The token is already stored at this point, so a failed emit leaves a session behind, and while
  // it exists another sign-in is refused by begin_password_attempt.
  if (!emit_session_changed(app, true)) return std::string(kSessionNotLoaded);
  return std::nullopt;
}

}  // namespace velmora
