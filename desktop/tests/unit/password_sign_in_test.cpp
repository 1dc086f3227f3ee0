// The password sign-in against a loopback service: request, answers, guard, timing.
#include "windows_login/password_sign_in.h"

#include <gtest/gtest.h>

#include <future>

#include "native_auth/native_api.h"
#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"
#include "support/fake_app_handle.h"
#include "support/fake_service.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::FakeAppHandle;
using testing::FakeService;
using testing::FakeStep;
using namespace std::chrono_literals;

// The path as the service sees it: base_url already ends in /api/v1, and the client adds the rest.
constexpr const char* kLogin = "/api/v1/auth/login";

class PasswordSignInTest : public ::testing::Test {
 protected:
  PasswordSignInTest() : app({dir.str() + "/data", dir.str() + "/logs"}) {
    // The handle and the fixture share this one object, so a test can change base_url or
    // login_timeout later and the next sign-in uses the new value. The local name hides the
    // member, hence this-> below.
    auto config = std::make_shared<NativeApiConfig>();
    config->base_url = service.origin() + "/api/v1";
    config->login_timeout = 2000ms;
    app.state().manage(config);
    this->config = config;
  }

  // An empty result means success; otherwise the text is the message for the user. An empty string
  // is therefore still a failure.
  std::optional<std::string> sign_in(std::string email = "owner@example.com", std::string password = "secret",
                                     const std::string& window = "main") {
    return sign_in_windows(app, window, session, std::move(email), std::move(password));
  }

  // Counts by event name, so other events on the handle do not disturb the totals.
  std::size_t session_events() const {
    std::size_t n = 0;
    for (const auto& e : app.emitted())
      if (e.event == "velmora-native-session-changed") ++n;
    return n;
  }

  testing::TempDir dir;
  FakeService service;
  FakeAppHandle app;
  std::shared_ptr<NativeApiConfig> config;
  NativeSessionPtr session = std::make_shared<NativeSession>();
};

TEST_F(PasswordSignInTest, PostsTrimmedEmailAndExactPasswordThenCommitsAndAnnounces) {
  service.script(kLogin, FakeStep::json(200, R"({"access_token":"tok-1 ","token_type":"bearer"})"));

  // The email loses its outer blanks but the password is sent untouched, and three blanks count as
  // a password.
  EXPECT_EQ(sign_in("  owner@example.com  ", "   "), std::nullopt);

  auto requests = service.requests_to(kLogin);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"email":"owner@example.com","password":"   "})");
  EXPECT_EQ(requests[0].headers["content-type"], "application/json");
  EXPECT_EQ(requests[0].headers["accept"], "application/json");
  // A sign-in has no session yet, so the request must not carry an authorization header.
  EXPECT_EQ(requests[0].headers.count("authorization"), 0u);

  // The token is kept exactly as issued, trailing blank included.
  EXPECT_EQ(current_session_token(*session), "tok-1 ");
  EXPECT_EQ(session->session_changed.read(), true);
  EXPECT_EQ(session->password_attempt.read()->in_progress, false);
  ASSERT_EQ(session_events(), 1u);
  EXPECT_EQ(app.emitted().back().payload, fw::Json({{"authenticated", true}}));
  EXPECT_EQ(serialize_native_session_snapshot({current_session_token(*session)}), R"({"accessToken":"tok-1 "})");
}

TEST_F(PasswordSignInTest, EscapesCredentialsAsJsonStrings) {
  service.script(kLogin, FakeStep::json(200, R"({"access_token":"t"})"));
  EXPECT_EQ(sign_in("a\"b@example.com", "p\\w\n\xC3\xA9"), std::nullopt);
  EXPECT_EQ(service.requests_to(kLogin).at(0).body,
            "{\"email\":\"a\\\"b@example.com\",\"password\":\"p\\\\w\\n\xC3\xA9\"}");
}

// The order shows in the case with both faults, an empty email from "account": it gets the email
// message. The blank email includes U+2003, so trimming covers more than ASCII, and "Main" fails
// because labels are compared with case.
TEST_F(PasswordSignInTest, InputIsCheckedBeforeTheWindow) {
  struct Case {
    std::string email, password, window, expected;
  } cases[] = {
      {"", "secret", "main", "Enter your email and password."},
      {" \t\xE2\x80\x83 ", "secret", "main", "Enter your email and password."},
      {"owner@example.com", "", "main", "Enter your email and password."},
      {"", "secret", "account", "Enter your email and password."},
      {"owner@example.com", "secret", "account", "Sign-in is only available in the VELMORA main window."},
      {"owner@example.com", "secret", "Main", "Sign-in is only available in the VELMORA main window."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sign_in(c.email, c.password, c.window), c.expected) << c.email << "/" << c.window;
  EXPECT_TRUE(service.requests().empty());
  // Refused input must not use up an attempt number, so the counter is still at its start.
  EXPECT_EQ(session->password_attempt.read()->attempt, 0u);
}

// For a failed status the detail is shown when it is a single string, even an empty one; a null,
// list or repeated detail falls back to the general text. For a 200 the token must be one string
// that is not blank, with nothing after the object.
TEST_F(PasswordSignInTest, EveryAnswerMapsToItsMessage) {
  struct Case {
    const char* name;
    FakeStep step;
    std::string expected;
  };
  FakeStep html = FakeStep::json(500, "<html><body>Server error</body></html>");
  html.headers = {{"Content-Type", "text/html"}};
  FakeStep redirect = FakeStep::json(307, "");
  redirect.headers = {{"Location", service.origin() + "/elsewhere"}};
  FakeStep truncated = FakeStep::json(200, R"({"access_token":"tok)");
  // The transfer itself is cut short here, which gives "could not be read". A body that arrives
  // whole but breaks the rules gives "not valid".
  truncated.truncate_body = true;
  FakeStep dropped;
  dropped.close_without_response = true;
  std::vector<Case> cases = {
      {"401 detail", FakeStep::json(401, R"({"detail":"Your account is suspended."})"), "Your account is suspended."},
      {"empty detail", FakeStep::json(400, R"({"detail":""})"), ""},
      {"null detail", FakeStep::json(401, R"({"detail":null})"), "Invalid email or password."},
      {"422 list detail", FakeStep::json(422, R"({"detail":[{"msg":"bad"}]})"), "Invalid email or password."},
      {"repeated detail", FakeStep::json(401, R"({"detail":"a","detail":"b"})"), "Invalid email or password."},
      {"500 html", html, "Invalid email or password."},
      {"403 empty", FakeStep::json(403, ""), "Invalid email or password."},
      {"307 not followed", redirect, "Invalid email or password."},
      {"200 blank token", FakeStep::json(200, R"({"access_token":"   "})"), "The sign-in response was not valid."},
      {"200 no token", FakeStep::json(200, R"({"token":"x"})"), "The sign-in response was not valid."},
      {"200 numeric token", FakeStep::json(200, R"({"access_token":7})"), "The sign-in response was not valid."},
      {"200 repeated token", FakeStep::json(200, R"({"access_token":"a","access_token":"b"})"),
       "The sign-in response was not valid."},
      {"200 trailing text", FakeStep::json(200, R"({"access_token":"a"} x)"), "The sign-in response was not valid."},
      {"200 cut body", truncated, "The sign-in response could not be read."},
      {"closed without answer", dropped, "Unable to reach VELMORA. Check your connection and try again."},
  };
  // All cases share one session, so each failure must release its attempt; otherwise the next case
  // would be refused as already in progress and not reach the service.
  for (auto& c : cases) {
    service.script(kLogin, c.step);
    EXPECT_EQ(sign_in(), c.expected) << c.name;
    EXPECT_EQ(current_session_token(*session), std::nullopt) << c.name;
    EXPECT_FALSE(session->password_attempt.read()->in_progress) << c.name;
  }
  // No failure may announce a session, whatever its kind.
  EXPECT_EQ(session_events(), 0u);
  // The redirect target never saw the credentials.
  EXPECT_TRUE(service.requests_to("/elsewhere").empty());
}

TEST_F(PasswordSignInTest, RefusedConnectionAndTimeLimitAreUnreachable) {
  // Nothing listens on this port, so the connection is refused at once and no time limit is
  // involved.
  config->base_url = "http://127.0.0.1:" + std::to_string(FakeService::unused_port()) + "/api/v1";
  EXPECT_EQ(sign_in(), "Unable to reach VELMORA. Check your connection and try again.");

  config->base_url = service.origin() + "/api/v1";
  config->login_timeout = 200ms;
  FakeStep hang;
  hang.hang = true;
  service.script(kLogin, hang);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(sign_in(), "Unable to reach VELMORA. Check your connection and try again.");
  // The fixture's own limit is 2000 ms, so finishing below 2 s shows that the 200 ms set above was
  // used.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_FALSE(session->password_attempt.read()->in_progress);
}

TEST_F(PasswordSignInTest, PlainHttpToAnotherHostIsNeverSent) {
  // The .invalid domain is reserved and does not resolve, so the test cannot reach a real host.
  config->base_url = "http://example.invalid/api/v1";
  EXPECT_EQ(sign_in(), "Unable to reach VELMORA. Check your connection and try again.");
}

TEST_F(PasswordSignInTest, SecondAttemptWhileOneWaitsIsRefusedAndTheFirstCompletes) {
  // Signals that the first request has reached the service. Starting the second attempt earlier
  // could let it win the guard and turn the results round.
  std::promise<void> arrived;
  FakeStep slow = FakeStep::json(200, R"({"access_token":"first"})");
  // The delay keeps the first attempt open while the second one is tried.
  slow.delay = 300ms;
  slow.on_request = [&] { arrived.set_value(); };
  service.script(kLogin, slow);

  auto first = std::async(std::launch::async, [&] { return sign_in(); });
  arrived.get_future().wait();
  EXPECT_EQ(sign_in(), "Another sign-in is already in progress.");
  EXPECT_EQ(first.get(), std::nullopt);
  // The refused attempt sent nothing, so the count stays at one.
  EXPECT_EQ(service.requests_to(kLogin).size(), 1u);
  // Signed in: every further attempt is refused without a request.
  EXPECT_EQ(sign_in(), "Another sign-in is already in progress.");
  EXPECT_EQ(service.requests_to(kLogin).size(), 1u);
}

TEST_F(PasswordSignInTest, LogoutDuringTheRequestCancelsTheAttempt) {
  // The logout comes while the request is open, once followed by a good answer and once by a
  // dropped connection. Both must report the cancellation: the attempt is no longer current, and
  // that outranks what the service did.
  for (bool connection_fails : {false, true}) {
    FakeStep step = FakeStep::json(200, R"({"access_token":"late"})");
    step.close_without_response = connection_fails;
    step.on_request = [&] { logout_native_session(app, session); };
    service.script(kLogin, step);
    EXPECT_EQ(sign_in(), "This sign-in was cancelled. Please sign in again.");
    EXPECT_EQ(current_session_token(*session), std::nullopt);
  }
  // Only the two logouts announced anything.
  for (const auto& e : app.emitted()) EXPECT_EQ(e.payload, fw::Json({{"authenticated", false}}));
  // A new attempt may begin at once.
  service.script(kLogin, FakeStep::json(200, R"({"access_token":"fresh"})"));
  // Neither cancelled round may leave the guard set, or this attempt would be refused.
  EXPECT_EQ(sign_in(), std::nullopt);
  EXPECT_EQ(current_session_token(*session), "fresh");
}

TEST_F(PasswordSignInTest, BrowserHandoffStartedDuringTheRequestWins) {
  FakeStep step = FakeStep::json(200, R"({"access_token":"pw"})");
  // The hand-off begins after the password request has passed its first check, so it has to be
  // noticed again when the answer arrives. The token "pw" is then thrown away.
  step.on_request = [&] { store_pending_handoff(*session, {std::string(43, 'i'), "s", "v"}); };
  service.script(kLogin, step);
  EXPECT_EQ(sign_in(), "A secure browser sign-in is in progress.");
  EXPECT_EQ(current_session_token(*session), std::nullopt);
  // The password attempt itself is released; the refusal below comes from the active hand-off.
  EXPECT_FALSE(session->password_attempt.read()->in_progress);
  // And while it stays active, attempts are refused before any request.
  EXPECT_EQ(sign_in(), "Another sign-in is already in progress.");
  EXPECT_EQ(service.requests_to(kLogin).size(), 1u);
}

// The token is committed before the event is sent, and a failed emit does not undo it. The message
// asks for a relaunch, but the session is already stored.
TEST_F(PasswordSignInTest, FailedEmitKeepsTheCommittedToken) {
  service.script(kLogin, FakeStep::json(200, R"({"access_token":"kept"})"));
  app.fail_emit("no web view");
  EXPECT_EQ(sign_in(), "The session could not be loaded. Please relaunch VELMORA.");
  EXPECT_EQ(current_session_token(*session), "kept");
  EXPECT_EQ(session->session_changed.read(), true);
}

TEST_F(PasswordSignInTest, PoisonedLocks) {
  // The attempt lock poisoned from the start: unavailable, nothing sent.
  session->password_attempt.poison_for_test();
  EXPECT_EQ(sign_in(), "Sign-in is unavailable.");
  EXPECT_TRUE(service.requests().empty());

  // Poisoned while the request is on its way: the answer is discarded.
  auto other = std::make_shared<NativeSession>();
  FakeStep step = FakeStep::json(200, R"({"access_token":"x"})");
  // By now the attempt has begun and the request is out, so the poisoned lock is met when the
  // attempt is being finished.
  step.on_request = [&] { other->password_attempt.poison_for_test(); };
  service.script(kLogin, step);
  EXPECT_EQ(sign_in_windows(app, "main", other, "a@example.com", "pw"), "Sign-in is unavailable.");
  EXPECT_EQ(current_session_token(*other), std::nullopt);

  // A poisoned token lock: the commit is dropped silently, the command succeeds.
  auto third = std::make_shared<NativeSession>();
  third->session_token.poison_for_test();
  service.script(kLogin, FakeStep::json(200, R"({"access_token":"y"})"));
  EXPECT_EQ(sign_in_windows(app, "main", third, "a@example.com", "pw"), std::nullopt);
  EXPECT_EQ(current_session_token(*third), std::nullopt);
  // The changed flag is set although no token was kept, so this flag alone does not prove that
  // there is a session.
  EXPECT_EQ(third->session_changed.read(), true);
}

TEST(ReadLoginResponse, BodyRules) {
  // std::get throws when the outcome is of the other kind, so these helpers check the kind as well
  // as the text.
  auto token = [](const SignInOutcome& o) { return std::get<SignInToken>(o).token; };
  auto failure = [](const SignInOutcome& o) { return std::get<SignInFailure>(o).message; };
  // The first argument tells whether the status was a success. White space around the object and
  // unknown keys are accepted, and the blank inside the token is kept.
  EXPECT_EQ(token(read_login_response(true, " {\"access_token\":\"a b\",\"x\":[1]}\r\n\t")), "a b");
  EXPECT_EQ(failure(read_login_response(true, "[]")), "The sign-in response was not valid.");
  EXPECT_EQ(failure(read_login_response(true, "\"access_token\"")), "The sign-in response was not valid.");
  // The escapes decode to a no-break space and an ideographic space. Both count as blank, so the
  // check must run on the decoded text.
  EXPECT_EQ(failure(read_login_response(true, "{\"access_token\":\"\\u00a0\\u3000\"}")),
            "The sign-in response was not valid.");
  EXPECT_EQ(failure(read_login_response(false, "{\"detail\":{\"code\":1}}")), "Invalid email or password.");
  EXPECT_EQ(failure(read_login_response(false, "{\"detail\":\"Locked\",\"code\":3}")), "Locked");
  // A repeated key is harmless when it is not one that is read: "other" may appear twice, whereas
  // a repeated "detail" loses its message.
  EXPECT_EQ(failure(read_login_response(false, "{\"other\":1,\"other\":2,\"detail\":\"Kept\"}")), "Kept");
}

}  // namespace
}  // namespace velmora
