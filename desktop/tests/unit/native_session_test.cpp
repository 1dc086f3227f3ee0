// The session record's accessors and the five session commands.
#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "app/main_window.h"
#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "windows_login/password_sign_in.h"

namespace velmora {
namespace {

using testing::FakeAppHandle;

// A file that cannot be opened reads as an empty string, so a missing log shows up as no lines.
std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Drops whatever precedes the stage, so the expected values need no timestamp or other prefix. A
// line "p stage=x result=y" becomes "stage=x result=y". Without " stage=" the search gives npos,
// adding 1 wraps it to 0, and the whole line is kept.
std::vector<std::string> log_pairs(const std::filesystem::path& log_dir) {
  std::vector<std::string> out;
  std::istringstream in(read_text(log_dir / "native-handoff.log"));
  for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(" stage=") + 1));
  return out;
}

class SessionCommandsTest : public ::testing::Test {
 protected:
  SessionCommandsTest() : app({dir.str() + "/data", dir.str() + "/logs"}) {}
  // Leaves the record as a committed sign-in would, with a token and the changed flag, but without
  // a request or an event.
  void sign_in_as(const std::string& token) {
    store_session_token(*session, token);
    mark_session_changed(*session);
  }
  // dir must be declared before app, whose paths are built from it in the constructor.
  testing::TempDir dir;
  FakeAppHandle app;
  NativeSessionPtr session = std::make_shared<NativeSession>();
};

TEST_F(SessionCommandsTest, FreshRecord) {
  EXPECT_EQ(serialize_native_session_snapshot({current_session_token(*session)}), R"({"accessToken":null})");
  EXPECT_FALSE(is_browser_handoff_active(*session));
  // Empty strings must not match a record that was never stored.
  EXPECT_FALSE(is_current_handoff(*session, "", ""));
}

TEST_F(SessionCommandsTest, PendingRecordIdentityComparesIntentAndState) {
  store_pending_handoff(*session, {"intent-a", "state-a", "v"});
  // The second store replaces the first, so from here intent-a is unknown. The two mixed pairs
  // below show that intent and state must both match.
  store_pending_handoff(*session, {"intent-b", "state-b", "v"});
  EXPECT_TRUE(is_browser_handoff_active(*session));
  EXPECT_TRUE(is_current_handoff(*session, "intent-b", "state-b"));
  EXPECT_FALSE(is_current_handoff(*session, "intent-a", "state-a"));
  EXPECT_FALSE(is_current_handoff(*session, "intent-b", "state-a"));
  EXPECT_FALSE(is_current_handoff(*session, "intent-a", "state-b"));
  // A poisoned record lock still sets the flag but keeps no record.
  auto other = std::make_shared<NativeSession>();
  other->pending_handoff.poison_for_test();
  store_pending_handoff(*other, {"i", "s", "v"});
  EXPECT_TRUE(is_browser_handoff_active(*other));
  EXPECT_FALSE(is_current_handoff(*other, "i", "s"));
}

TEST_F(SessionCommandsTest, LogoutClearsEverythingButTheVerificationCallback) {
  sign_in_as("tok");
  store_pending_handoff(*session, {"i", "s", "v"});
  session->verification_flow.write(std::string("flow"));
  session->verification_token.write(std::string("vtok"));
  // Attempt 41 is running. Logout moves the counter to 42 and clears in_progress, so an answer
  // that still carries 41 no longer belongs to the current attempt.
  session->password_attempt.write({41, true});

  logout_native_session(app, session);

  EXPECT_EQ(current_session_token(*session), std::nullopt);
  EXPECT_FALSE(session->pending_handoff.read()->has_value());
  EXPECT_EQ(session->session_changed.read(), false);
  EXPECT_FALSE(is_browser_handoff_active(*session));
  EXPECT_EQ(session->password_attempt.read()->attempt, 42u);
  EXPECT_FALSE(session->password_attempt.read()->in_progress);
  // read() adds an outer optional around the stored one, which is why the expected value is
  // wrapped twice.
  EXPECT_EQ(session->verification_flow.read(), std::optional<std::optional<std::string>>("flow"));
  EXPECT_EQ(session->verification_token.read(), std::optional<std::optional<std::string>>("vtok"));
  ASSERT_EQ(app.emitted().size(), 1u);
  EXPECT_EQ(app.emitted()[0].event, "velmora-native-session-changed");
  EXPECT_EQ(app.emitted()[0].payload, fw::Json({{"authenticated", false}}));
}

TEST_F(SessionCommandsTest, LogoutHidesThenShowsAndFocusesTheMainWindow) {
  ASSERT_TRUE(ensure_main_window(app).ok());
  // Remembers how many operations creation took, so that the comparison below covers what logout
  // adds and nothing earlier.
  auto before = app.window_ops().size();
  logout_native_session(app, session);
  auto ops = app.window_ops();
  EXPECT_EQ(std::vector<std::string>(ops.begin() + before, ops.end()),
            (std::vector<std::string>{"hide:main", "show:main", "focus:main"}));
  // Signed out already: the same again, and the event still says so.
  logout_native_session(app, session);
  ASSERT_EQ(app.emitted().size(), 2u);
  EXPECT_EQ(app.emitted()[1].payload, fw::Json({{"authenticated", false}}));
}

TEST_F(SessionCommandsTest, LogoutWrapsTheAttemptCounterAndSurvivesPoisonedLocks) {
  // The counter is unsigned, so the step from the largest value wraps to 0 instead of failing.
  session->password_attempt.write({UINT64_MAX, false});
  logout_native_session(app, session);
  EXPECT_EQ(session->password_attempt.read()->attempt, 0u);

  sign_in_as("tok");
  store_pending_handoff(*session, {"i", "s", "v"});
  // With two poisoned locks and a failing emit, logout must still go on to the remaining fields:
  // the pending record, the changed flag and the hand-off flag are all checked below.
  session->password_attempt.poison_for_test();
  session->session_token.poison_for_test();
  app.fail_emit("gone");
  logout_native_session(app, session);  // must not throw
  EXPECT_EQ(current_session_token(*session), std::nullopt);
  EXPECT_FALSE(is_current_handoff(*session, "i", "s"));
  EXPECT_EQ(session->session_changed.read(), false);
  EXPECT_FALSE(is_browser_handoff_active(*session));
}

// Hydration needs both a token and session_changed. The three phases leave out the token, then
// supply both, then leave out session_changed.
TEST_F(SessionCommandsTest, HydrationAcknowledgesOnlyANewlyCommittedSession) {
  // No token: nothing happens even with the flags set.
  session->session_changed.write(true);
  session->browser_handoff_active.write(true);
  complete_native_session_hydration(app, session);
  EXPECT_EQ(session->session_changed.read(), true);

  // session_changed is still true from the first phase, so storing the token is enough to complete
  // the condition.
  store_session_token(*session, "tok");
  complete_native_session_hydration(app, session);
  // The first call cleared session_changed, so this repeat does nothing, and the log below holds
  // one line, not two.
  complete_native_session_hydration(app, session);
  EXPECT_EQ(session->session_changed.read(), false);
  EXPECT_FALSE(is_browser_handoff_active(*session));
  EXPECT_EQ(log_pairs(dir.path() / "logs"),
            std::vector<std::string>{"stage=frontend_session_hydration result=complete"});

  // Without session_changed the hand-off flag is left as it is.
  session->browser_handoff_active.write(true);
  complete_native_session_hydration(app, session);
  EXPECT_TRUE(is_browser_handoff_active(*session));
  EXPECT_EQ(log_pairs(dir.path() / "logs").size(), 1u);
}

// The hand-off flag cannot be cleared through its poisoned lock, but session_changed is still
// reset and the line is still written.
TEST_F(SessionCommandsTest, HydrationWithPoisonedFlagLockStillLogs) {
  sign_in_as("tok");
  session->browser_handoff_active.poison_for_test();
  complete_native_session_hydration(app, session);
  EXPECT_EQ(session->session_changed.read(), false);
  EXPECT_EQ(log_pairs(dir.path() / "logs").size(), 1u);
}

TEST_F(SessionCommandsTest, VerificationCallbackIsHandedOutOnceToTheAccountWindowOnly) {
  session->verification_flow.write(std::string("flow"));
  session->verification_token.write(std::string("token-0123456789abcdef"));
  // A caller from another window gets nothing and does not use the token up, so the account window
  // can still take it on the next line.
  EXPECT_EQ(take_native_verification_callback("main", session), std::nullopt);
  EXPECT_EQ(take_native_verification_callback("account", session), "token-0123456789abcdef");
  EXPECT_EQ(take_native_verification_callback("account", session), std::nullopt);
  // Taking the token leaves the flow in place; return_to_native_login is what clears both.
  EXPECT_EQ(session->verification_flow.read(), std::optional<std::optional<std::string>>("flow"));

  // The token is written before the lock is poisoned, so a value was there and the empty answer
  // comes from the poisoning.
  session->verification_token.write(std::string("again-0123456789abcdef"));
  session->verification_token.poison_for_test();
  EXPECT_EQ(take_native_verification_callback("account", session), std::nullopt);
}

TEST_F(SessionCommandsTest, ReturnToLoginFromTheAccountWindow) {
  session->verification_flow.write(std::string("flow"));
  session->verification_token.write(std::string("tok"));
  // The label is that of the calling window. From "main" the command does nothing: no window
  // operation, and the token stays.
  return_to_native_login(app, "main", session);
  EXPECT_TRUE(app.window_ops().empty());
  EXPECT_EQ(session->verification_token.read(), std::optional<std::optional<std::string>>("tok"));

  return_to_native_login(app, "account", session);
  EXPECT_FALSE(session->verification_flow.read()->has_value());
  EXPECT_EQ(take_native_verification_callback("account", session), std::nullopt);
  ASSERT_FALSE(app.window_ops().empty());
  // Just the first operation is pinned, so the account window must be hidden before anything else
  // happens to the windows.
  EXPECT_EQ(app.window_ops().front(), "hide:account");
  // Going back to the login does not change the session, so no session event may be sent.
  EXPECT_TRUE(app.emitted().empty());
}

TEST_F(SessionCommandsTest, ConcurrentCommandsNeitherDeadlockNorLeaveAnAttemptRunning) {
  // Every multi-lock path at once: attempts, logouts, acknowledgements, hand-off starts, link storage.
  auto run = [&](int kind) {
    for (int i = 0; i < 300; ++i) {
      switch (kind) {
        case 0: {
          // The result holds either the attempt number or a refusal. Refusals are expected here,
          // since the other workers keep storing tokens and starting hand-offs; an attempt that
          // did begin is finished with its own number.
          auto begun = begin_password_attempt(*session, "main");
          if (auto* n = std::get_if<std::uint64_t>(&begun))
            finish_password_attempt(*session, *n, SignInFailure{"Invalid email or password."});
          break;
        }
        case 1: logout_native_session(app, session); break;
        case 2:
          store_session_token(*session, "t");
          mark_session_changed(*session);
          complete_native_session_hydration(app, session);
          break;
        case 3:
          store_pending_handoff(*session, {"i", "s", "v"});
          is_current_handoff(*session, "i", "s");
          break;
      }
    }
  };
  std::vector<std::future<void>> workers;
  // Four workers run 300 rounds each on one shared record, so paths that take several locks meet
  // in changing orders.
  for (int kind = 0; kind < 4; ++kind) workers.push_back(std::async(std::launch::async, run, kind));
  for (auto& w : workers) ASSERT_EQ(w.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // The workers end in no fixed order, so a last logout brings the record to a known state before
  // the checks.
  logout_native_session(app, session);
  EXPECT_FALSE(session->password_attempt.read()->in_progress);
  EXPECT_FALSE(session->password_attempt.poisoned());
}

// The quote and the backslash each gain a backslash, while the trailing blank passes through
// unchanged.
TEST_F(SessionCommandsTest, SnapshotEscapesTheToken) {
  EXPECT_EQ(serialize_native_session_snapshot({std::string("a\"b\\c ")}), R"({"accessToken":"a\"b\\c "})");
}

}  // namespace
}  // namespace velmora
