// Acceptance of "velmora-app" links and what handling a list of them does.
#include "native_auth/deep_links.h"

#include <gtest/gtest.h>

#include <regex>

#include "native_auth/crypto.h"
#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"
#include "native_auth/startup_handoff.h"
#include "support/handoff_fixture.h"

namespace velmora {
namespace {

// The shortest accepted intent; the longest is the one below, and the table tries 42 and 65
// characters as the first lengths outside the range.
const std::string kIntent43(43, 'a');
// 62 letters plus "-_" make 64 characters and also cover the two accepted characters that are
// neither letters nor digits.
const std::string kIntent64 = std::string(62, 'Z') + "-_";
const std::string kFlow = "123e4567-e89b-42d3-a456-426614174000";
// The shortest accepted token: 19 characters are refused, and 1024 is the longest that passes.
const std::string kToken20(20, 't');

// Runs both stages, the general link parser and then the authenticate rules. A refusal by either
// gives nullopt, so the table does not show which stage refused.
std::optional<std::string> intent_of(const std::string& link) {
  auto url = parse_deep_link(link);
  return url ? parse_authenticate_intent(*url) : std::nullopt;
}

std::optional<VerifyEmailLink> verify_of(const std::string& link) {
  auto url = parse_deep_link(link);
  return url ? parse_verify_email(*url) : std::nullopt;
}

// The scheme may be in any letter case, the host may not. One slash after the host is tolerated,
// and so are empty pairs around "&", but a repeated intent, another key, a port, user information
// or even an empty fragment refuses the link. The value is checked after percent-decoding, so 42
// letters and "%2D" count as 43 characters.
TEST(DeepLinkAcceptance, AuthenticateLinks) {
  struct Case {
    std::string link;
    std::optional<std::string> intent;
  } cases[] = {
      {"velmora-app://authenticate?intent=" + kIntent43, kIntent43},
      {"velmora-app://authenticate/?intent=" + kIntent64, kIntent64},
      {"VELMORA-APP://authenticate?intent=" + kIntent43, kIntent43},
      {"velmora-app://authenticate?intent=" + kIntent43 + "&", kIntent43},
      {"velmora-app://authenticate?&intent=" + kIntent43, kIntent43},
      {"velmora-app://authenticate?intent=" + std::string(42, 'a') + "%2D", std::string(42, 'a') + "-"},
      {"velmora-app://Authenticate?intent=" + kIntent43, std::nullopt},
      {"velmora-app://authenticate//?intent=" + kIntent43, std::nullopt},
      {"velmora-app://authenticate/x?intent=" + kIntent43, std::nullopt},
      {"velmora-app://authenticate?intent=" + std::string(42, 'a'), std::nullopt},
      {"velmora-app://authenticate?intent=" + std::string(65, 'a'), std::nullopt},
      {"velmora-app://authenticate?intent=" + std::string(42, 'a') + "+", std::nullopt},
      {"velmora-app://authenticate?intent=" + std::string(42, 'a') + ".", std::nullopt},
      {"velmora-app://authenticate?intent=" + std::string(42, 'a') + "=", std::nullopt},
      {"velmora-app://authenticate?intent=" + std::string(42, 'a') + "%C3%A9", std::nullopt},
      {"velmora-app://authenticate?intent=" + kIntent43 + "&intent=" + kIntent43, std::nullopt},
      {"velmora-app://authenticate?intent=" + kIntent43 + "&x=1", std::nullopt},
      {"velmora-app://authenticate?Intent=" + kIntent43, std::nullopt},
      {"velmora-app://authenticate", std::nullopt},
      {"velmora-app://authenticate?", std::nullopt},
      {"velmora-app://authenticate?intent=" + kIntent43 + "#", std::nullopt},
      {"velmora-app://authenticate:8080?intent=" + kIntent43, std::nullopt},
      {"velmora-app://user@authenticate?intent=" + kIntent43, std::nullopt},
      {"velmora-app://:pw@authenticate?intent=" + kIntent43, std::nullopt},
      {"velmora-app:authenticate?intent=" + kIntent43, std::nullopt},
      {"https://authenticate?intent=" + kIntent43, std::nullopt},
      {"velmora-app://verify-email?intent=" + kIntent43, std::nullopt},
      {"velmora-app://authenticate?intent=" + kIntent43 + "&pad=" + std::string(9000, 'x'), std::nullopt},
  };
  // The padded link is over 9000 characters long, so the failure message shows only its beginning.
  for (const auto& c : cases) EXPECT_EQ(intent_of(c.link), c.intent) << c.link.substr(0, 120);
}

// The two parameters may come in either order, each exactly once, and the flow may be written in
// any of the UUID forms tested in UuidText.
TEST(DeepLinkAcceptance, VerifyEmailLinks) {
  std::string base = "velmora-app://verify-email?";
  struct Case {
    std::string query;
    bool accepted;
  } cases[] = {
      {"flow=" + kFlow + "&token=" + kToken20, true},
      {"token=" + kToken20 + "&flow=" + kFlow, true},
      {"flow=123E4567E89B42D3A456426614174000&token=" + kToken20, true},
      {"flow=%7B" + kFlow + "%7D&token=" + kToken20, true},
      {"flow=urn:uuid:" + kFlow + "&token=" + kToken20, true},
      {"flow=" + kFlow + "&token=" + std::string(1024, 'x'), true},
      {"flow=" + kFlow + "&token=" + std::string(19, 'x'), false},
      {"flow=" + kFlow + "&token=" + std::string(1025, 'x'), false},
      {"flow=" + kFlow.substr(1) + "&token=" + kToken20, false},
      {"flow=" + kFlow, false},
      {"flow=" + kFlow + "&token=" + kToken20 + "&flow=" + kFlow, false},
      {"flow=" + kFlow + "&token=" + kToken20 + "#", false},
  };
  for (const auto& c : cases) EXPECT_EQ(verify_of(base + c.query).has_value(), c.accepted) << c.query.substr(0, 80);
  // Both "+" and "%20" decode to a space, so the token is "a b " plus 17 letters, 21 characters,
  // and passes the minimum of 20.
  auto braced = verify_of(base + "flow=%7B" + kFlow + "%7D&token=a+b%20" + std::string(17, 'c'));
  ASSERT_TRUE(braced);
  EXPECT_EQ(braced->flow, "{" + kFlow + "}");  // kept as written
  EXPECT_EQ(braced->token, "a b " + std::string(17, 'c'));
}

// The forms are 32 hex digits, the hyphenated text, that text in braces, and that text after a
// lower-case "urn:uuid:". The text ending in "x" is 36 characters long like a hyphenated UUID, so
// its length alone must not get it through.
TEST(UuidText, FourForms) {
  EXPECT_TRUE(is_uuid_text("00000000000000000000000000000000"));
  EXPECT_TRUE(is_uuid_text("{" + kFlow + "}"));
  EXPECT_FALSE(is_uuid_text("{" + kFlow));
  EXPECT_FALSE(is_uuid_text("URN:UUID:" + kFlow));
  EXPECT_FALSE(is_uuid_text("123e4567e89b-42d3-a456-426614174000x"));
  EXPECT_FALSE(is_uuid_text("g23e4567e89b42d3a456426614174000"));
}

TEST(CodeChallenge, S256OfTheVerifier) {
  // RFC 7636, appendix B.
  EXPECT_EQ(code_challenge_s256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // The digest always has 32 bytes, which take 43 characters without padding, even for empty
  // input.
  EXPECT_EQ(code_challenge_s256("").size(), 43u);
  // These bytes hit the two characters that differ from ordinary base64: 0xfb 0xff 0xfe splits
  // into the six-bit values 62, 63, 63, 62, giving "-__-". The shorter inputs fill the last group
  // with zero bits: two bytes give 62, 63, 60, hence "-_8".
  const std::uint8_t bytes[] = {0xfb, 0xff, 0xfe};
  EXPECT_EQ(base64url_unpadded(bytes, 3), "-__-");
  EXPECT_EQ(base64url_unpadded(bytes, 2), "-_8");
  EXPECT_EQ(base64url_unpadded(bytes, 1), "-w");
}

// Adds link helpers to the shared fixture. A test that starts a polling worker calls
// keep_polling() before it handles the link and end_workers() afterwards, because the worker runs
// beside the test and would otherwise go on polling.
class DeepLinkHandling : public testing::HandoffFixture {
 protected:
  // Dereferences each parse result, so it may be given only links that parse_deep_link accepts.
  // Text that is no link at all goes through handle_start_links instead.
  void handle(const std::vector<std::string>& links) {
    std::vector<fw::Url> urls;
    for (const auto& l : links) urls.push_back(*parse_deep_link(l));
    handle_deep_link_urls(app, session, urls);
  }
  // Returns a copy, so a test can keep one record and compare it with a later one.
  std::optional<PendingBrowserHandoff> pending() { return *session->pending_handoff.read(); }
  // Status answers that keep a worker polling until the test ends it.
  void keep_polling() {
    service.script("/api/v1/auth/native-handoff/register",
                   testing::FakeStep::json(200, R"({"status":"native_registered"})"));
    service.script("/api/v1/auth/native-handoff/status", testing::FakeStep::json(200, R"({"status":"created"})"));
  }
  void end_workers() {
    // The logout is what makes polling workers stop; the wait then confirms that they have
    // finished.
    logout_native_session(app, session);
    EXPECT_TRUE(wait_workers());
  }
  std::string auth_link(const std::string& intent = kIntent43) { return "velmora-app://authenticate?intent=" + intent; }
  std::string verify_link(const std::string& token = kToken20) {
    return "velmora-app://verify-email?flow=" + kFlow + "&token=" + token;
  }
};

// Covers one new hand-off from end to end: the record in memory, the same record on disk, and the
// registration sent by the worker.
TEST_F(DeepLinkHandling, NewHandoffGetsFreshSecretsAndAPrivateFile) {
  keep_polling();
  handle({auth_link()});
  auto record = pending();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->intent_id, kIntent43);
  // One half is 32 hex digits shaped like a version 4 UUID without hyphens: 12 digits, a "4", 3
  // digits, one of 8, 9, a or b, then 15 digits. Each secret is two such halves, 64 characters.
  std::regex half("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
  for (const auto* secret : {&record->state, &record->verifier}) {
    ASSERT_EQ(secret->size(), 64u);
    EXPECT_TRUE(std::regex_match(secret->substr(0, 32), half)) << *secret;
    EXPECT_TRUE(std::regex_match(secret->substr(32), half)) << *secret;
  }
  EXPECT_NE(record->state, record->verifier);
  EXPECT_TRUE(is_browser_handoff_active(*session));
  // Compares the file as text, so the order of the members and the absence of spaces count too.
  EXPECT_EQ(read(pending_file()), R"({"intent_id":")" + kIntent43 + R"(","state":")" + record->state +
                                      R"(","verifier":")" + record->verifier + R"("})");
  // Tests for equality, so one extra group or other bit fails. The file is for its owner to read
  // and write, and the folder is open to its owner alone.
  EXPECT_EQ(std::filesystem::status(pending_file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(pending_file().parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // The request comes from another thread, so the test waits up to five seconds for it instead of
  // looking once.
  ASSERT_TRUE(service.wait_for_requests("/api/v1/auth/native-handoff/register", 1, std::chrono::seconds(5)));
  end_workers();
  // Only the first line is certain here; what follows depends on how far the worker got.
  EXPECT_EQ(log().front(), "custom_protocol received");
}

// Opening the same link again must not replace the secrets, since the first registration was made
// with them. The second pass still sends its own request, hence two.
TEST_F(DeepLinkHandling, SameLinkTwiceReusesTheSecretsAndRegistersAgain) {
  keep_polling();
  handle({auth_link()});
  auto first = pending();
  handle({auth_link()});
  EXPECT_EQ(pending(), first);
  ASSERT_TRUE(service.wait_for_requests("/api/v1/auth/native-handoff/register", 2, std::chrono::seconds(5)));
  end_workers();
  auto lines = log();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "custom_protocol received"), 2);
}

// An authenticate link takes precedence over a verify-email link wherever it stands in the list,
// and among several authenticate links the first wins.
TEST_F(DeepLinkHandling, ListOrderRules) {
  keep_polling();
  // A verify-email link before an authenticate link: only the hand-off starts.
  handle({verify_link(), auth_link(), auth_link(kIntent64)});
  EXPECT_EQ(pending()->intent_id, kIntent43);
  EXPECT_FALSE(session->verification_token.read()->has_value());
  end_workers();

  // Unacceptable links are skipped; the first acceptable verify-email link is kept.
  handle({"velmora-app://verify-email?flow=" + kFlow + "&token=short", verify_link()});
  EXPECT_EQ(take_native_verification_callback("account", session), kToken20);
}

// The token sits in a slot that only take_native_verification_callback empties. The flow is
// remembered beyond that, which is why a link with another flow is still refused after the first
// token was taken.
TEST_F(DeepLinkHandling, VerificationCallbackIsNotOverwritten) {
  handle({verify_link("first-token-0123456789")});
  // An untaken token blocks every further link, and the rest of the list is not looked at.
  handle({verify_link("second-token-0123456789"), verify_link("third-token-0123456789")});
  EXPECT_EQ(take_native_verification_callback("account", session), "first-token-0123456789");
  // Once taken, the same flow is accepted again; another flow is refused.
  handle({"velmora-app://verify-email?flow=00000000000000000000000000000000&token=" + kToken20});
  EXPECT_FALSE(session->verification_token.read()->has_value());
  handle({verify_link("again-token-0123456789")});
  EXPECT_EQ(take_native_verification_callback("account", session), "again-token-0123456789");
  // Handling these links emits no event; the token is fetched by asking for it.
  EXPECT_TRUE(app.emitted().empty());
}

// The link is dropped before anything is created: no record, no active hand-off, no file, and the
// stored token stays as it was.
TEST_F(DeepLinkHandling, AuthenticateLinkIsIgnoredWhileSignedIn) {
  store_session_token(*session, "current-user");
  handle({auth_link()});
  EXPECT_FALSE(pending());
  EXPECT_FALSE(is_browser_handoff_active(*session));
  EXPECT_FALSE(std::filesystem::exists(pending_file()));
  EXPECT_EQ(log(), std::vector<std::string>{"custom_protocol ignored_signed_in"});
  EXPECT_EQ(current_session_token(*session), "current-user");
}

// The secrets are made before anything is stored, so a failing random source leaves neither a
// record nor a file.
TEST_F(DeepLinkHandling, NoRandomnessAbandonsTheHandoff) {
  runtime->random_bytes = [](std::uint8_t*, std::size_t) { return false; };
  handle({auth_link()});
  EXPECT_FALSE(pending());
  EXPECT_FALSE(is_browser_handoff_active(*session));
  EXPECT_FALSE(std::filesystem::exists(pending_file()));
  EXPECT_EQ(log(), (std::vector<std::string>{"custom_protocol received", "api_handoff_failure random_unavailable"}));
}

TEST_F(DeepLinkHandling, NoThreadAbandonsTheHandoff) {
  // Throws the error std::thread raises when the system has no thread to give. The handler has to
  // catch it, or it would escape from handle() and fail the test.
  runtime->start_detached = [](const std::function<void()>&) -> bool {
    throw std::system_error(EAGAIN, std::generic_category());
  };
  handle({auth_link()});
  EXPECT_TRUE(wait_workers());
  EXPECT_TRUE(service.requests().empty());
  EXPECT_EQ(log(), (std::vector<std::string>{"custom_protocol received", "api_handoff_failure worker_unavailable"}));
  EXPECT_TRUE(std::filesystem::exists(pending_file()));  // the next start resumes it
  EXPECT_FALSE(is_browser_handoff_active(*session));     // nothing holds off a password sign-in
  EXPECT_FALSE(pending());
}

// A hand-off that cannot be saved must not reach the service, so the request list stays empty.
TEST_F(DeepLinkHandling, UnwritableDataFolderStartsNoWorker) {
  // "blocker" is a regular file, so no folder can be created beneath it. The logs go to the usual
  // place, where log() can still read them.
  write(dir.path() / "blocker", "x");
  testing::FakeAppHandle blocked({(dir.path() / "blocker" / "data").string(), dir.str() + "/logs"});
  // This handle has its own state, so the configuration and the runtime must be registered on it
  // as well.
  blocked.state().manage(config);
  blocked.state().manage(runtime);
  // True although the hand-off fails: the answer tells that an authenticate link was accepted, not
  // that its worker started.
  EXPECT_TRUE(handle_start_links(blocked, session, std::vector<std::string>{auth_link()}));
  EXPECT_TRUE(wait_workers());
  EXPECT_TRUE(service.requests().empty());
  // No worker runs for it, so a password sign-in works at once.
  EXPECT_FALSE(is_browser_handoff_active(*session));
  EXPECT_FALSE(pending());
  EXPECT_EQ(log(), (std::vector<std::string>{"custom_protocol received", "api_handoff_failure local_persistence"}));
}

// Being signed in does not depend on a stored token. Finishing the hydration is enough to have
// links ignored, and a logout undoes it.
TEST_F(DeepLinkHandling, SessionThePageRestoredCountsAsSignedIn) {
  keep_polling();
  // The page restored a session of an earlier run: the shell holds no token.
  complete_native_session_hydration(app, session);
  handle({auth_link()});
  EXPECT_FALSE(pending());
  EXPECT_FALSE(std::filesystem::exists(pending_file()));
  EXPECT_EQ(log(), std::vector<std::string>{"custom_protocol ignored_signed_in"});
  // After a logout links are taken again.
  logout_native_session(app, session);
  handle({auth_link()});
  EXPECT_TRUE(pending());
  end_workers();
}

// The answer is true only when an authenticate link was accepted. A failed lookup, an empty list
// and a list with just a verify-email link give false, although that link's token is stored all
// the same. Unusable entries such as "junk" do not stop the rest.
TEST_F(DeepLinkHandling, StartLinksAnswer) {
  EXPECT_FALSE(handle_start_links(app, session, fw::make_error("no links")));
  EXPECT_FALSE(handle_start_links(app, session, std::vector<std::string>{}));
  EXPECT_FALSE(handle_start_links(app, session, std::vector<std::string>{verify_link(), "not a url"}));
  EXPECT_EQ(take_native_verification_callback("account", session), kToken20);
  keep_polling();
  EXPECT_TRUE(handle_start_links(app, session, std::vector<std::string>{"junk", auth_link()}));
  EXPECT_TRUE(pending());
  end_workers();
}

TEST_F(DeepLinkHandling, ListenerTakesOnlyAnArrayOfAbsoluteUrls) {
  keep_polling();
  ASSERT_FALSE(handle_startup_deep_links(app, session));  // registers the listener
  // Several of these payloads contain a perfectly good link, and it must not be used: one number
  // or relative path refuses the whole array, a bare link is not an array, and text after the
  // closing bracket spoils the JSON.
  for (const fw::Json& bad :
       {fw::Json("not json"), fw::Json(auth_link()), fw::Json::object(), fw::Json::array({auth_link(), 7}),
        fw::Json::array({auth_link(), "relative/path"}), fw::Json("[\"" + auth_link() + "\"] x")}) {
    app.emit("deep-link://new-url", bad);
    EXPECT_FALSE(pending()) << bad.dump();
  }
  // The payload may also be a string holding the JSON array, with white space around it.
  app.emit("deep-link://new-url", fw::Json(" [\"" + auth_link() + "\"]\n"));
  EXPECT_TRUE(pending());
  // Ends the first hand-off, so that the record found next can only come from the second event,
  // which carries a real array.
  logout_native_session(app, session);
  app.emit("deep-link://new-url", fw::Json::array({auth_link(kIntent64)}));
  EXPECT_EQ(pending()->intent_id, kIntent64);
  end_workers();
}

}  // namespace
}  // namespace velmora
