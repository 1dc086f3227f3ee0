// The browser hand-off worker end to end against a loopback service.
#include "native_auth/handoff_worker.h"

#include <gtest/gtest.h>

#include "native_auth/crypto.h"
#include "native_auth/deep_links.h"
#include "native_auth/handoff_requests.h"
#include "native_auth/pending_handoff.h"
#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"
#include "native_auth/startup_handoff.h"
#include "support/handoff_fixture.h"
#include "windows_login/password_sign_in.h"

namespace velmora {
namespace {

using testing::FakeStep;
using namespace std::chrono_literals;

// Full paths as the service sees them. The base URL set in these tests already ends in /api/v1,
// and the worker adds the rest.
const std::string kRegister = "/api/v1/auth/native-handoff/register";
const std::string kStatus = "/api/v1/auth/native-handoff/status";
const std::string kExchange = "/api/v1/auth/native-handoff/exchange";
const std::string kIntent = "intent-0123456789-abcdefghijklmnopqrstuvwxyzAB";

// A password sign-in would be refused before sending anything.
bool sign_in_refused(NativeSession& session) {
  // begin_password_attempt returns a variant; its string alternative is the refusal.
  return std::holds_alternative<std::string>(begin_password_attempt(session, "main"));
}

// The value is pasted into the JSON without escaping, so it must not contain quotes or
// backslashes.
FakeStep status(const std::string& value) { return FakeStep::json(200, R"({"status":")" + value + R"("})"); }

// Adds shorthands on top of the shared fixture. Tests that begin with start_from_link take the
// whole path from the link on; the others build a record by hand and start the worker on it, which
// lets them skip registration.
class HandoffWorker : public testing::HandoffFixture {
 protected:
  void start_from_link(const std::string& intent = kIntent) {
    handle_start_links(app, session, std::vector<std::string>{"velmora-app://authenticate?intent=" + intent});
  }
  // The first dereference unwraps the result of read(), the second the optional record inside it,
  // so a hand-off must be pending. The return value is a copy and stays usable after the worker
  // has cleared the slot.
  PendingBrowserHandoff record() { return **session->pending_handoff.read(); }
  // Adds each comparison as 0 or 1, so other events the app emitted do not count.
  std::size_t events() {
    std::size_t n = 0;
    for (const auto& e : app.emitted()) n += e.event == "velmora-native-session-changed";
    return n;
  }
};

TEST_F(HandoffWorker, SuccessCommitsAnnouncesAndCleansUp) {
  service.script(kRegister, status("native_registered"));
  // Three answers that mean "ask again" come before the authorized one, which gives the four polls
  // expected below. The additional expires_in field must not disturb the parsing.
  service.script(kStatus, {status("created"), status("native_registered"), status("native_registered"),
                           FakeStep::json(200, R"({"status":"authorized","expires_in":30})")});
  service.script(kExchange, FakeStep::json(200, R"({"access_token":"handoff-token","token_type":"bearer"})"));

  start_from_link();
  // Copied before the waiting starts, because the pending slot is empty once the worker has
  // committed. The state and verifier are needed later to rebuild the expected bodies.
  PendingBrowserHandoff started = record();
  ASSERT_TRUE(app.wait_for_emit("velmora-native-session-changed", 10s));
  // The event alone does not show that the worker is done. Waiting for its end makes the log, the
  // file and the request lists stable before they are read.
  ASSERT_TRUE(wait_workers());

  // The requests, byte for byte: the challenge in register, the verifier only in exchange.
  auto reg = service.requests_to(kRegister);
  ASSERT_EQ(reg.size(), 1u);
  // Compared as raw text, so the key order and the absence of spaces are fixed too. The challenge
  // is recomputed from the verifier of this very hand-off.
  EXPECT_EQ(reg[0].body, R"({"code_challenge":")" + code_challenge_s256(started.verifier) + R"(","intent_id":")" +
                             kIntent + R"(","state":")" + started.state + R"("})");
  EXPECT_EQ(reg[0].headers["content-type"], "application/json");
  EXPECT_EQ(reg[0].headers["accept"], "application/json");
  EXPECT_EQ(reg[0].headers.count("authorization"), 0u);
  auto polls = service.requests_to(kStatus);
  ASSERT_EQ(polls.size(), 4u);
  // A poll carries neither the challenge nor the verifier, just the two values that identify the
  // hand-off.
  EXPECT_EQ(polls[0].body, R"({"intent_id":")" + kIntent + R"(","state":")" + started.state + R"("})");
  auto exchange = service.requests_to(kExchange);
  ASSERT_EQ(exchange.size(), 1u);
  EXPECT_EQ(exchange[0].body, R"({"code_verifier":")" + started.verifier + R"(","intent_id":")" + kIntent +
                                  R"(","state":")" + started.state + R"("})");

  EXPECT_EQ(current_session_token(*session), "handoff-token");
  // read() returns an optional, so comparing with true checks both that the value could be read
  // and that the flag is set.
  EXPECT_EQ(session->session_changed.read(), true);
  // The pending record and the active mark are separate state: the commit empties the record,
  // while the mark stays until complete_native_session_hydration runs below.
  EXPECT_FALSE(session->pending_handoff.read()->has_value());
  EXPECT_TRUE(is_browser_handoff_active(*session));  // until the page acknowledges
  EXPECT_FALSE(std::filesystem::exists(pending_file()));
  EXPECT_EQ(events(), 1u);
  // The payload says that there is a session but leaves the token out; the page gets that through
  // get_native_session.
  EXPECT_EQ(app.emitted().back().payload, fw::Json({{"authenticated", true}}));

  complete_native_session_hydration(app, session);
  EXPECT_FALSE(is_browser_handoff_active(*session));
  // Compared as a whole, so order matters. The last entry comes from the hydration call above, the
  // ones before it from the link and the worker.
  EXPECT_EQ(log(), (std::vector<std::string>{
                       "custom_protocol received", "api_registration complete", "browser_authorization complete",
                       "api_exchange complete", "session_persistence complete", "frontend_hydration_event emitted",
                       "workspace_navigation awaiting_frontend_hydration", "frontend_session_hydration complete"}));
  // The log never holds a secret.
  std::string text = read(dir.path() / "logs" / "native-handoff.log");
  for (const auto& secret : {kIntent, started.state, started.verifier, std::string("handoff-token")})
    EXPECT_EQ(text.find(secret), std::string::npos);
}

TEST_F(HandoffWorker, UnwritableLogChangesNothing) {
  // A plain file in place of the parent folder makes the log folder impossible to create, so the
  // complete hand-off runs without a usable log.
  write(dir.path() / "not-a-folder", "x");
  testing::FakeAppHandle quiet({dir.str() + "/data", (dir.path() / "not-a-folder" / "logs").string()});
  // The second handle does not have the fixture's managed state, so the same config and runtime
  // are registered on it for the worker to find.
  quiet.state().manage(config);
  quiet.state().manage(runtime);
  service.script(kRegister, status("native_registered"));
  service.script(kStatus, status("authorized"));
  service.script(kExchange, FakeStep::json(200, R"({"access_token":"quiet-token"})"));
  handle_start_links(quiet, session, std::vector<std::string>{"velmora-app://authenticate?intent=" + kIntent});
  // Both results are stored and asserted later. An ASSERT returns from the test at once, which
  // would destroy the handle while the worker may still be using it.
  bool emitted = quiet.wait_for_emit("velmora-native-session-changed", 10s);
  bool finished = wait_workers();  // before `quiet` goes away
  ASSERT_TRUE(emitted);
  ASSERT_TRUE(finished);
  EXPECT_EQ(current_session_token(*session), "quiet-token");
  EXPECT_FALSE(std::filesystem::exists(pending_file()));
}

// Every way a hand-off can fail, started from a link (register) or restored (no register).
TEST_F(HandoffWorker, FailureRows) {
  // The connection closes without an answer, which the worker sees as a transport error.
  FakeStep dropped;
  dropped.close_without_response = true;
  // An empty step list leaves that endpoint unscripted. log_tail holds the last expected log
  // lines, and file_stays tells whether the stored record survives so that the hand-off can be
  // tried again.
  struct Case {
    const char* name;
    bool register_intent;
    std::vector<FakeStep> reg, stat, exch;
    std::vector<std::string> log_tail;
    bool file_stays;
  };
  auto failed = [](const std::string& result) { return "api_handoff_failure " + result; };
  const std::string authorized = "browser_authorization complete";
  const std::string unreadable = failed("invalid_response");
  const FakeStep authorizes = status("authorized");
  // The token is a single space. It is not an empty string, yet it must count as an unreadable
  // answer and not become a session.
  const FakeStep blank_token = FakeStep::json(200, R"({"access_token":" "})");
  // The file goes after a definite or unreadable answer and stays after a passing trouble. A 404
  // is logged as http_404 and deletes the file; a 408 is logged as http_other and keeps it, and so
  // does a 429. Lost connections differ by step: register and exchange end with transport_error,
  // while a status request would be repeated, which is why no row drops one.
  std::vector<Case> cases = {
      {"register 500", true, {FakeStep::json(500, "oops")}, {}, {}, {failed("http_other")}, true},
      {"register dropped", true, {dropped}, {}, {}, {failed("transport_error")}, true},
      {"register 410 forgets", true, {FakeStep::json(410, "")}, {}, {}, {failed("http_410")}, false},
      {"expired", false, {}, {status("created"), status("expired")}, {}, {failed("expired")}, false},
      {"capital Authorized", false, {}, {status("Authorized")}, {}, {failed("terminal_state")}, false},
      {"exchanged", false, {}, {status("exchanged")}, {}, {failed("terminal_state")}, false},
      {"status 404 forgets", false, {}, {FakeStep::json(404, "{}")}, {}, {failed("http_404")}, false},
      {"status 409", false, {}, {FakeStep::json(409, "{}")}, {}, {failed("http_409")}, false},
      {"status 400", false, {}, {FakeStep::json(400, "{}")}, {}, {failed("http_400")}, false},
      {"status 401", false, {}, {FakeStep::json(401, "{}")}, {}, {failed("http_401")}, false},
      {"status 403", false, {}, {FakeStep::json(403, "{}")}, {}, {failed("http_403")}, false},
      {"status 408", false, {}, {FakeStep::json(408, "{}")}, {}, {failed("http_other")}, true},
      {"status 429", false, {}, {FakeStep::json(429, "{}")}, {}, {failed("http_429")}, true},
      {"status 503", false, {}, {FakeStep::json(503, "")}, {}, {failed("http_other")}, true},
      {"status numeric", false, {}, {FakeStep::json(200, R"({"status":1})")}, {}, {unreadable}, false},
      {"status null", false, {}, {FakeStep::json(200, "null")}, {}, {unreadable}, false},
      {"status empty", false, {}, {FakeStep::json(200, "")}, {}, {unreadable}, false},
      {"status trailing", false, {}, {FakeStep::json(200, R"({"status":"created"}!)")}, {}, {unreadable}, false},
      {"exchange 409", false, {}, {authorizes}, {FakeStep::json(409, "{}")}, {authorized, failed("http_409")}, false},
      {"exchange 502", false, {}, {authorizes}, {FakeStep::json(502, "{}")}, {authorized, failed("http_other")}, true},
      {"exchange blank token", false, {}, {authorizes}, {blank_token}, {authorized, unreadable}, false},
      {"exchange dropped", false, {}, {authorizes}, {dropped}, {authorized, failed("transport_error")}, true},
  };
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new service for each row keeps unused steps and recorded requests from leaking into the
    // next one. It has its own origin, so the base URL must be set before the worker starts.
    testing::FakeService local;
    config->base_url = local.origin() + "/api/v1";
    if (!c.reg.empty()) local.script(kRegister, c.reg);
    if (!c.stat.empty()) local.script(kStatus, c.stat);
    if (!c.exch.empty()) local.script(kExchange, c.exch);
    auto fresh = std::make_shared<NativeSession>();
    // Gives each row its own identifier of 44 characters: 40 from kIntent, a dash and three
    // digits, from 100 in the first row to 121 in the last. No row can then pass for the hand-off
    // of an earlier one.
    std::string intent = kIntent.substr(0, 40) + "-" + std::to_string(100 + n++);
    PendingBrowserHandoff rec{intent, std::string(64, 'a'), std::string(64, 'b')};
    // Leaves just this row's lines for log() to return. In the first row there may be nothing to
    // remove, which is not an error.
    std::filesystem::remove(dir.path() / "logs" / "native-handoff.log");
    // The record goes into the session before the worker starts, since a worker whose hand-off is
    // no longer current ends without logging. The copy on disk is what file_stays is checked
    // against.
    store_pending_handoff(*fresh, rec);
    ASSERT_TRUE(write_pending_handoff(app, rec));
    ASSERT_TRUE(spawn_handoff_worker(app, fresh, rec, c.register_intent));
    ASSERT_TRUE(wait_workers());
    auto lines = log();
    // Guards the next line: stepping back from end() by more than the number of lines would be
    // undefined behaviour.
    ASSERT_GE(lines.size(), c.log_tail.size());
    // Compares just the tail, which leaves room for lines logged earlier in the row.
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.log_tail.size(), lines.end()), c.log_tail);
    EXPECT_EQ(std::filesystem::exists(pending_file()), c.file_stays);
    EXPECT_EQ(current_session_token(*fresh), std::nullopt);
    // The hand-off ended: nothing of it holds off a password sign-in any more.
    EXPECT_FALSE(is_current_handoff(*fresh, rec.intent_id, rec.state));
    EXPECT_FALSE(is_browser_handoff_active(*fresh));
    EXPECT_FALSE(sign_in_refused(*fresh));
    // The name is a C string, so one side is made a std::string to compare the text and not the
    // pointers. A failed registration must end the worker before its first poll.
    if (c.name == std::string("register 500")) {
      EXPECT_TRUE(local.requests_to(kStatus).empty());
    }
  }
  // Checked once for the whole table: none of the failures may tell the page that the session
  // changed.
  EXPECT_EQ(events(), 0u);
}

TEST_F(HandoffWorker, OutageWithoutRegistrationRetriesUntilTheLimit) {
  // Nothing listens on this port, so connecting fails. Without registration the first request is a
  // status request, whose transport errors are repeated and do not end the hand-off.
  config->base_url = "http://127.0.0.1:" + std::to_string(testing::FakeService::unused_port()) + "/api/v1";
  runtime->poll_limit = 150ms;
  PendingBrowserHandoff rec{kIntent, std::string(64, 'a'), std::string(64, 'b')};
  store_pending_handoff(*session, rec);
  ASSERT_TRUE(write_pending_handoff(app, rec));
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(spawn_handoff_worker(app, session, rec, false));
  ASSERT_TRUE(wait_workers());
  // Far above the 150 ms limit to allow for slow machines, but low enough to catch a worker that
  // ignores the limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  // The repeated connection errors leave no lines of their own; the limit is logged once, as
  // timeout and not as transport_error. The file stays, as after other passing trouble.
  EXPECT_EQ(log(), std::vector<std::string>{"api_handoff_failure timeout"});
  EXPECT_TRUE(std::filesystem::exists(pending_file()));
}

TEST_F(HandoffWorker, HangingRequestIsBoundedByItsTimeLimit) {
  // Two limits work together: 100 ms for one request and 250 ms for the polling as a whole. Even
  // without a pause between polls, requests could start at about 0, 100 and 200 ms, and the check
  // near 300 ms would end the worker.
  config->handoff_total_timeout = 100ms;
  runtime->poll_limit = 250ms;
  FakeStep hang;
  hang.hang = true;
  service.script(kStatus, hang);
  PendingBrowserHandoff rec{kIntent, std::string(64, 'a'), std::string(64, 'b')};
  store_pending_handoff(*session, rec);
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(spawn_handoff_worker(app, session, rec, false));
  ASSERT_TRUE(wait_for_handoff_workers(5s));
  // Without the time limit on a request, the first one would wait for an answer that does not
  // come, and the polling limit would not get its turn.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(log(), std::vector<std::string>{"api_handoff_failure timeout"});
}

TEST_F(HandoffWorker, LimitIsCheckedBeforeEveryStatusRequest) {
  // A status request that starts before the limit and answers after it ends the
  // worker at the next check, with no further request.
  auto clock = std::make_shared<std::atomic<int>>(0);
  // Replaces the worker's clock with a counter of seconds, so the 90 second limit is tested
  // without waiting. The lambdas share ownership of the counter, which keeps it valid for as long
  // as either of them exists.
  runtime->now = [clock] { return std::chrono::steady_clock::time_point(std::chrono::seconds(clock->load())); };
  runtime->poll_limit = 90s;
  FakeStep late = status("native_registered");
  // Moves the time while the request is being served. The check before the first request sees 0,
  // below 90; the one before the second sees 95 and stops.
  late.on_request = [clock] { *clock = 95; };
  service.script(kStatus, late);
  PendingBrowserHandoff rec{kIntent, std::string(64, 'a'), std::string(64, 'b')};
  store_pending_handoff(*session, rec);
  ASSERT_TRUE(spawn_handoff_worker(app, session, rec, false));
  ASSERT_TRUE(wait_workers());
  EXPECT_EQ(service.requests_to(kStatus).size(), 1u);
  EXPECT_EQ(log(), std::vector<std::string>{"api_handoff_failure timeout"});
}

TEST_F(HandoffWorker, LogoutWhilePollingEndsSilently) {
  FakeStep poll = status("created");
  service.script(kStatus, {poll, poll});
  FakeStep third = status("created");
  // The logout happens while the worker is waiting for its third answer. That answer would
  // normally mean "ask again", so the worker can stop only by noticing that its hand-off is gone.
  third.on_request = [&] { logout_native_session(app, session); };
  // Added behind the two steps scripted above, so the logout falls on the third request.
  service.script(kStatus, third);
  PendingBrowserHandoff rec{kIntent, std::string(64, 'a'), std::string(64, 'b')};
  store_pending_handoff(*session, rec);
  ASSERT_TRUE(write_pending_handoff(app, rec));
  ASSERT_TRUE(spawn_handoff_worker(app, session, rec, false));
  ASSERT_TRUE(wait_workers());
  EXPECT_EQ(service.requests_to(kStatus).size(), 3u);
  EXPECT_TRUE(log().empty());
  // Neither the logout nor the stopped worker deletes the stored record.
  EXPECT_TRUE(std::filesystem::exists(pending_file()));
}

TEST_F(HandoffWorker, LogoutDuringTheAuthorizedAnswerDiscardsTheToken) {
  FakeStep authorized = status("authorized");
  // The session is logged out before the worker receives the authorized answer, so the hand-off is
  // already void when the exchange begins.
  authorized.on_request = [&] { logout_native_session(app, session); };
  service.script(kStatus, authorized);
  service.script(kExchange, FakeStep::json(200, R"({"access_token":"late"})"));
  PendingBrowserHandoff rec{kIntent, std::string(64, 'a'), std::string(64, 'b')};
  store_pending_handoff(*session, rec);
  ASSERT_TRUE(write_pending_handoff(app, rec));
  ASSERT_TRUE(spawn_handoff_worker(app, session, rec, false));
  ASSERT_TRUE(wait_workers());
  // The exchange is still sent. The token is dropped afterwards, when the commit finds that the
  // hand-off is no longer the current one.
  EXPECT_EQ(service.requests_to(kExchange).size(), 1u);
  EXPECT_EQ(current_session_token(*session), std::nullopt);
  EXPECT_EQ(events(), 1u);  // only the logout's
  // There is no session_persistence line: the log stops between receiving the token and storing
  // it.
  EXPECT_EQ(log(), (std::vector<std::string>{"browser_authorization complete", "api_exchange complete"}));
  EXPECT_TRUE(std::filesystem::exists(pending_file()));
}

TEST_F(HandoffWorker, OlderWorkerLeavesTheNewerHandoffAlone) {
  // The first hand-off is replaced by a second link while its status request is
  // answered "expired": the older worker must neither log nor delete the new file.
  std::string second(60, 'S');
  FakeStep expired = status("expired");
  // The second link is handled inside the request hook, so the replacement is in place before the
  // older worker gets to read "expired".
  expired.on_request = [&] { start_from_link(second); };
  service.script(kRegister, status("native_registered"));
  // The older worker takes the first answer. The newer one gets "created", which keeps it polling
  // and its hand-off pending while the checks run.
  service.script(kStatus, {expired, status("created")});
  start_from_link();
  // Two registrations and two status requests show that both workers have got as far as polling,
  // so the checks below do not run too early.
  ASSERT_TRUE(service.wait_for_requests(kRegister, 2, 5s));
  ASSERT_TRUE(service.wait_for_requests(kStatus, 2, 5s));
  EXPECT_EQ(record().intent_id, second);
  EXPECT_NE(read(pending_file()).find(second), std::string::npos);
  // Ends the newer worker, which would otherwise go on polling until its limit.
  logout_native_session(app, session);
  ASSERT_TRUE(wait_workers());
  auto lines = log();
  // Looks for this one line, because both hand-offs log other stages of their own.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "api_handoff_failure expired"), 0);
  EXPECT_TRUE(std::filesystem::exists(pending_file()));
}

TEST_F(HandoffWorker, SecondWorkerOnTheSameHandoffDiscardsItsToken) {
  PendingBrowserHandoff rec{kIntent, std::string(64, 'a'), std::string(64, 'b')};
  store_pending_handoff(*session, rec);
  // Called directly, without threads, to fix the order. The first call uses up the pending record,
  // so the second finds no matching hand-off: it leaves the token alone and emits nothing.
  complete_browser_handoff(app, *session, rec, "first");
  complete_browser_handoff(app, *session, rec, "second");
  EXPECT_EQ(current_session_token(*session), "first");
  EXPECT_EQ(events(), 1u);
}

TEST(HandoffErrorCode, Names) {
  using K = NativeAuthError::Kind;
  // The status number matters for the Http kind; the other kinds pass 0. Seven codes have names of
  // their own, and the rest of the table, from 302 to 503, falls back to http_other.
  struct Case {
    NativeAuthError error;
    std::string code;
  } cases[] = {
      {{K::Transport, 0}, "transport_error"}, {{K::InvalidResponse, 0}, "invalid_response"},
      {{K::Http, 400}, "http_400"},           {{K::Http, 401}, "http_401"},
      {{K::Http, 403}, "http_403"},           {{K::Http, 404}, "http_404"},
      {{K::Http, 409}, "http_409"},           {{K::Http, 410}, "http_410"},
      {{K::Http, 429}, "http_429"},           {{K::Http, 402}, "http_other"},
      {{K::Http, 408}, "http_other"},         {{K::Http, 302}, "http_other"},
      {{K::Http, 500}, "http_other"},         {{K::Http, 503}, "http_other"},
  };
  for (const auto& c : cases) EXPECT_EQ(handoff_error_code(c.error), c.code) << c.error.status;
}

// Which status answers keep the worker asking, which let it exchange, and how
// the others end the hand-off: logged as what, and whether its file goes.
TEST(HandoffStatusStep, EachAnswerDecidesTheNextStep) {
  using K = NativeAuthError::Kind;
  using Next = StatusStep::Next;
  // answer holds either the status text or the error of the request. end is left at its default
  // where the hand-off goes on, and that default is compared too. final_answer is what deletes the
  // stored file: it is true for 404 and false for 429, matching the rows of FailureRows.
  struct Case {
    const char* name;
    HandoffResult<std::string> answer;
    Next next;
    HandoffEnd end;
  } cases[] = {
      {"unreachable", NativeAuthError{K::Transport, 0}, Next::ask_again, {}},
      {"created", std::string("created"), Next::ask_again, {}},
      {"registered", std::string("native_registered"), Next::ask_again, {}},
      {"authorized", std::string("authorized"), Next::exchange, {}},
      {"expired", std::string("expired"), Next::end, {"expired", true}},
      {"exchanged already", std::string("exchanged"), Next::end, {"terminal_state", true}},
      {"another case", std::string("Authorized"), Next::end, {"terminal_state", true}},
      {"unreadable", NativeAuthError{K::InvalidResponse, 0}, Next::end, {"invalid_response", true}},
      {"unknown", NativeAuthError{K::Http, 404}, Next::end, {"http_404", true}},
      {"refused", NativeAuthError{K::Http, 403}, Next::end, {"http_403", true}},
      {"busy", NativeAuthError{K::Http, 429}, Next::end, {"http_429", false}},
      {"slow", NativeAuthError{K::Http, 408}, Next::end, {"http_other", false}},
      {"failing", NativeAuthError{K::Http, 503}, Next::end, {"http_other", false}},
  };
  for (const auto& c : cases) {
    // The decision depends on the answer alone, so it is tested here without a worker, a session
    // or a service.
    const StatusStep step = step_after_status(c.answer);
    EXPECT_EQ(step.next, c.next) << c.name;
    EXPECT_EQ(step.end.result, c.end.result) << c.name;
    EXPECT_EQ(step.end.final_answer, c.end.final_answer) << c.name;
  }
}

}  // namespace
}  // namespace velmora
