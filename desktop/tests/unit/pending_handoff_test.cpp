// The pending hand-off file: exact bytes, what a restart accepts, and what it deletes.
#include "native_auth/pending_handoff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "native_auth/session_commands.h"
#include "native_auth/session_state.h"
#include "native_auth/startup_handoff.h"
#include "support/handoff_fixture.h"

namespace velmora {
namespace {

// 43 characters is the shortest length accepted for an intent, so this value sits on the lower
// limit.
const std::string kPendingIntent(43, 'i');
const std::string kState(64, 's');
const std::string kVerifier(64, 'v');

std::string object(const std::string& intent, const std::string& state, const std::string& verifier) {
  return R"({"intent_id":")" + intent + R"(","state":")" + state + R"(","verifier":")" + verifier + R"("})";
}

TEST(PendingRecord, WrittenFormReadsBack) {
  PendingBrowserHandoff record{kPendingIntent, kState, kVerifier};
  std::string text = serialize_pending_handoff(record);
  EXPECT_EQ(text, object(kPendingIntent, kState, kVerifier));
  auto read = parse_pending_handoff(text);
  EXPECT_EQ(read.outcome, PendingParse::Valid);
  EXPECT_EQ(read.record, record);
}

TEST(PendingRecord, ParseTable) {
  // Unreadable means that the text does not have the right shape: cut off, extra text, a missing
  // or repeated key, a wrong type. Invalid means that three strings were read but one breaks the
  // rules. The intent takes 43 to 64 characters and the state 43 to 128. Letters, digits, "-" and
  // "_" pass, while "." and an accented letter do not. An array is accepted too, with exactly
  // three entries in the order intent, state, verifier.
  struct Case {
    std::string text;
    PendingParse outcome;
  } cases[] = {
      {"\n { \"verifier\":\"" + kVerifier + "\",\r\n\t\"state\" : \"" + kState +
           "\", \"x\": [1, {}], \"intent_id\":\"" + kPendingIntent + "\" } \n",
       PendingParse::Valid},
      {"[\"" + kPendingIntent + "\",\"" + kState + "\",\"" + kVerifier + "\"]", PendingParse::Valid},
      {object(kPendingIntent, std::string(43, 'a'), std::string(128, 'b')), PendingParse::Valid},
      {object(std::string(64, '-'), std::string(128, '_'), std::string(43, '9')), PendingParse::Valid},
      {"[\"" + kPendingIntent + "\",\"" + kState + "\"]", PendingParse::Unreadable},
      {"[\"" + kPendingIntent + "\",\"" + kState + "\",\"" + kVerifier + "\",\"x\"]", PendingParse::Unreadable},
      {"", PendingParse::Unreadable},
      {object(kPendingIntent, kState, kVerifier).substr(0, 60), PendingParse::Unreadable},
      {object(kPendingIntent, kState, kVerifier) + "x", PendingParse::Unreadable},
      {R"({"intent_id":")" + kPendingIntent + R"(","state":")" + kState + R"("})", PendingParse::Unreadable},
      {R"({"intent_id":")" + kPendingIntent + R"(","intent_id":")" + kPendingIntent + R"(","state":")" + kState +
           R"(","verifier":")" + kVerifier + R"("})",
       PendingParse::Unreadable},
      {R"({"intent_id":1,"state":")" + kState + R"(","verifier":")" + kVerifier + R"("})", PendingParse::Unreadable},
      {object(std::string(42, 'i'), kState, kVerifier), PendingParse::Invalid},
      {object(std::string(65, 'i'), kState, kVerifier), PendingParse::Invalid},
      {object(kPendingIntent, std::string(129, 's'), kVerifier), PendingParse::Invalid},
      {object(kPendingIntent, std::string(42, 's'), kVerifier), PendingParse::Invalid},
      {object(kPendingIntent, kState, std::string(63, 'v') + "."), PendingParse::Invalid},
      {object(kPendingIntent, kState, std::string(62, 'v') + "\\u00e9"), PendingParse::Invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_pending_handoff(c.text).outcome, c.outcome) << c.text.substr(0, 90);
}

class PendingRestore : public testing::HandoffFixture {};

TEST_F(PendingRestore, ValidFileResumesPollingWithoutRegistering) {
  write(pending_file(), object(kPendingIntent, kState, kVerifier));
  // "created" is not a final status, so the worker keeps asking.
  service.script("/api/v1/auth/native-handoff/status", testing::FakeStep::json(200, R"({"status":"created"})"));
  EXPECT_TRUE(restore_pending_handoff(app, session));
  EXPECT_TRUE(is_browser_handoff_active(*session));
  EXPECT_TRUE(is_current_handoff(*session, kPendingIntent, kState));
  // Waiting for a second request proves that polling goes on after the first answer.
  ASSERT_TRUE(service.wait_for_requests("/api/v1/auth/native-handoff/status", 2, std::chrono::seconds(5)));
  // Logout ends the polling, so it must come before wait_workers, which would otherwise wait for a
  // worker that is still asking.
  logout_native_session(app, session);
  ASSERT_TRUE(wait_workers());
  EXPECT_TRUE(service.requests_to("/api/v1/auth/native-handoff/register").empty());
  // The first request is already a status query: a restored hand-off was registered before the
  // restart and is not registered again.
  EXPECT_EQ(service.requests().front().path, "/api/v1/auth/native-handoff/status");
  EXPECT_EQ(log(), std::vector<std::string>{"pending_intent restored"});
  EXPECT_TRUE(std::filesystem::exists(pending_file()));  // logout leaves the file
}

TEST_F(PendingRestore, UnreadableFilesStayInvalidOnesGo) {
  EXPECT_FALSE(restore_pending_handoff(app, session));  // no file

  // Fifty characters end inside the intent: 14 go to the opening text and 36 to the value. The
  // file is unreadable and stays on disk.
  write(pending_file(), object(kPendingIntent, kState, kVerifier).substr(0, 50));
  EXPECT_FALSE(restore_pending_handoff(app, session));
  EXPECT_TRUE(std::filesystem::exists(pending_file()));

  // This one parses, but 42 characters is one too few for the intent, so the file is removed.
  write(pending_file(), object(std::string(42, 'i'), kState, kVerifier));
  EXPECT_FALSE(restore_pending_handoff(app, session));
  EXPECT_FALSE(std::filesystem::exists(pending_file()));

  EXPECT_FALSE(is_browser_handoff_active(*session));
  // None of the three refusals writes a log line, so a quiet start is the expected result here.
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(PendingRestore, SymbolicLinkIsNotFollowed) {
  // The target holds a valid record, so the refusal below can only come from the path being a
  // link.
  write(dir.path() / "elsewhere.json", object(kPendingIntent, kState, kVerifier));
  // create_symlink does not make missing parent directories.
  std::filesystem::create_directories(pending_file().parent_path());
  std::filesystem::create_symlink(dir.path() / "elsewhere.json", pending_file());
  EXPECT_FALSE(restore_pending_handoff(app, session));

  // A write replaces the link itself and leaves its target alone.
  PendingBrowserHandoff record{std::string(44, 'n'), kState, kVerifier};
  ASSERT_TRUE(write_pending_handoff(app, record));
  EXPECT_FALSE(std::filesystem::is_symlink(pending_file()));
  EXPECT_EQ(read(pending_file()), serialize_pending_handoff(record));
  EXPECT_EQ(read(dir.path() / "elsewhere.json"), object(kPendingIntent, kState, kVerifier));
}

TEST_F(PendingRestore, NamedPipeIsAbsentAndNeverBlocksTheStart) {
  std::filesystem::create_directories(pending_file().parent_path());
  // Opening a named pipe for reading normally blocks until a writer opens it, and here none ever
  // does. A plain open would hang the start-up.
  ASSERT_EQ(::mkfifo(pending_file().c_str(), 0600), 0);
  EXPECT_FALSE(restore_pending_handoff(app, session));  // returns at once: no writer is awaited
  EXPECT_FALSE(is_browser_handoff_active(*session));
  PendingBrowserHandoff record{std::string(44, 'n'), kState, kVerifier};
  ASSERT_TRUE(write_pending_handoff(app, record));  // replaces the pipe with the record
  EXPECT_EQ(read(pending_file()), serialize_pending_handoff(record));
}

TEST_F(PendingRestore, StartLinkWinsOverTheFile) {
  // The stored record is valid and would be resumed on its own, so the link has something to win
  // against.
  write(pending_file(), object(kPendingIntent, kState, kVerifier));
  // A hand-off from a link registers first and then polls, so both paths need a scripted answer.
  service.script("/api/v1/auth/native-handoff/register",
                 testing::FakeStep::json(200, R"({"status":"native_registered"})"));
  service.script("/api/v1/auth/native-handoff/status", testing::FakeStep::json(200, R"({"status":"created"})"));
  // Fifty characters lie inside the accepted range, and the letter differs from the stored intent.
  std::string intent(50, 'L');
  EXPECT_TRUE(
      handle_start_links(app, session, std::vector<std::string>{"velmora-app://authenticate?intent=" + intent}));
  // Read before the logout, while the hand-off is still running: the link's intent has already
  // replaced the older record on disk.
  auto text = read(pending_file());
  EXPECT_NE(text.find(intent), std::string::npos);
  logout_native_session(app, session);
  EXPECT_TRUE(wait_workers());
}

}  // namespace
}  // namespace velmora
