// The dispatcher of the application's own commands and the device commands.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/compiled_access_table.h"
#include "app/invoke_app_command.h"
#include "native_auth/native_session.h"
#include "native_calendar/native_calendar_commands.h"
#include "native_support/support_email.h"
#include "support/fake_app_handle.h"

namespace {

using namespace velmora;
using fw::Json;
using velmora::testing::FakeAppHandle;

// Collects answers that may arrive from other threads.
class Answers {
 public:
  // The resolver keeps a pointer to this object, so the object must outlive any task that can
  // still answer. The lock is needed because printing, for one, may settle on another thread.
  fw::Resolver resolver() {
    return fw::Resolver([this](bool ok, Json value) {
      std::lock_guard lock(mutex_);
      answers_.push_back({ok, std::move(value)});
      cv_.notify_all();
    });
  }
  // Takes the oldest answer and removes it, so repeated calls walk through the answers in order of
  // arrival. After five seconds without one it returns a failure with the text "no answer", so a
  // command that does not settle shows up as a failed comparison and not as a hanging test.
  std::pair<bool, Json> wait_one() {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so an answer that came earlier is not missed.
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return !answers_.empty(); });
    if (answers_.empty()) return {false, "no answer"};
    auto first = answers_.front();
    answers_.erase(answers_.begin());
    return first;
  }
  // Counts answers that have arrived and not yet been taken by wait_one.
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return answers_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::pair<bool, Json>> answers_;
};

// Stands in for the system's mail launcher. The mode selects success, a returned error or an
// exception, the three outcomes the command has to turn into an answer.
class FakeMailLauncher : public fw::MailLauncher {
 public:
  enum Mode { Opens, Fails, Throws } mode = Opens;
  std::vector<std::string> urls;
  fw::Result<void> open_mail_url(const std::string& url) override {
    // Recorded before the mode is looked at, so failed attempts are listed as well.
    urls.push_back(url);
    if (mode == Throws) throw std::runtime_error("launcher crashed");
    if (mode == Fails) return fw::make_error("no application handles mailto:");
    return {};
  }
};

// Every test gets a new instance, so sessions, answers and recorded operations do not carry over.
struct Dispatcher : ::testing::Test {
  FakeAppHandle app;
  NativeSessionPtr session = std::make_shared<NativeSession>();
  std::shared_ptr<FakeMailLauncher> mail = std::make_shared<FakeMailLauncher>();
  Answers answers;

  Dispatcher() {
    // The session is a shared pointer, so a test can change or inspect the same object the
    // commands use.
    app.state().manage(session);
    fw::WindowSpec main_window;
    main_window.label = "main";
    // EXPECT is used because the ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(app.create_window(main_window).ok());
  }

  // Builds a call from the application's own page. The window and web view labels are equal here;
  // the printing test changes one of them to provoke a refusal.
  fw::InvokeRequest request(const std::string& command, Json args = Json::object(),
                            const std::string& window = "main") {
    fw::InvokeRequest r;
    r.command = command;
    r.args = std::move(args);
    r.window_label = window;
    r.webview_label = window;
    r.page_url = "velmora-ui://localhost/index.html";
    r.is_local = true;
    return r;
  }

  // Dispatches through the installed handler and waits for the one answer.
  std::pair<bool, Json> call(const fw::InvokeRequest& r) {
    // The handler is built anew for each call from the current mail pointer, so a changed mode or
    // a reset launcher takes effect with the next call.
    make_app_command_handler(AppCommandServices{mail})(app, r, answers.resolver());
    auto answer = answers.wait_one();
    // The answer may arrive before the task that sent it has ended. Joining keeps tasks from
    // running on into the next call or past the end of the test.
    app.join_spawned();
    return answer;
  }
  std::pair<bool, Json> call(const std::string& command, Json args = Json::object(),
                             const std::string& window = "main") {
    return call(request(command, std::move(args), window));
  }
};

// The calendar commands answer with this once their payload has been read, so in the tests below
// it means that the payload was accepted.
const std::pair<bool, Json> kCalendarError{false, kCalendarUnavailable};

TEST_F(Dispatcher, KnowsExactlyTheOwnCommandsOfTheManifest) {
  Json manifests = Json::parse(compiled_permission_manifests_json());
  // A set, because several permissions may allow the same command.
  std::set<std::string> from_manifest;
  for (const auto& [id, permission] : manifests["__app-acl__"]["permissions"].items())
    for (const auto& c : permission["commands"]["allow"]) from_manifest.insert(c.get<std::string>());
  auto names = app_command_names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), from_manifest);
  // The sets above would hide a name listed twice; the size of the original list does not.
  EXPECT_EQ(names.size(), 15u);
}

TEST_F(Dispatcher, UnknownNamesAreNotHandled) {
  // Near misses in capitals, a trailing space or a plural, plus an empty name and one from
  // elsewhere: names must match exactly.
  for (const char* name : {"Get_native_session", "get_native_sessioN", "get_native_session ", "", "window.show",
                           "print_finance_documents", "native_calendar_upsert_evenT"}) {
    // False means that the dispatcher leaves the call alone. If it had answered as well, that
    // answer would be first in the queue and spoil the next comparison, where the installed
    // handler supplies the "not found" text.
    EXPECT_FALSE(invoke_app_command(app, request(name), answers.resolver(), {})) << name;
    EXPECT_EQ(call(name), (std::pair<bool, Json>{false, std::string("Command ") + name + " not found"}));
  }
}

TEST_F(Dispatcher, SessionCommandsAnswerInline) {
  // Inline commands settle before the dispatcher returns, without a task.
  EXPECT_TRUE(invoke_app_command(app, request("get_native_session"), answers.resolver(), {}));
  // Nothing waits or joins before this check, so the answer must have been given during the call
  // itself.
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers.wait_one(), (std::pair<bool, Json>{true, Json{{"accessToken", nullptr}}}));

  session->session_token.write(std::string("tok-123"));
  // The command takes no arguments, so the accessToken sent along must not show up in the reply.
  EXPECT_EQ(call("get_native_session", {{"accessToken", "ignored"}}),
            (std::pair<bool, Json>{true, Json{{"accessToken", "tok-123"}}}));
  EXPECT_EQ(call("take_native_verification_callback", Json::object(), "account"),
            (std::pair<bool, Json>{true, nullptr}));
  EXPECT_EQ(call("complete_native_session_hydration"), (std::pair<bool, Json>{true, nullptr}));
  EXPECT_EQ(call("return_to_native_login"), (std::pair<bool, Json>{true, nullptr}));
  EXPECT_EQ(call("logout_native_session"), (std::pair<bool, Json>{true, nullptr}));
  auto token = session->session_token.read();
  // The outer optional says that the value could be read, the inner one whether there is a token.
  // After the logout the first must be set and the second empty.
  ASSERT_TRUE(token.has_value());
  EXPECT_FALSE(token->has_value());
}

TEST_F(Dispatcher, WithoutTheManagedSessionTheBodyDoesNotRun) {
  FakeAppHandle bare;
  Answers local;
  // Still returns true: the name is known, so the call counts as handled, and the missing state is
  // reported through the resolver.
  EXPECT_TRUE(invoke_app_command(bare, request("get_native_session"), local.resolver(), {}));
  EXPECT_EQ(
      local.wait_one(),
      (std::pair<bool, Json>{false, "invalid args `session` for command `get_native_session`: state not managed"}));
}

TEST_F(Dispatcher, SignInArgumentsAreCheckedBeforeTheBody) {
  EXPECT_EQ(call("sign_in_windows", {{"email", "a@b.c"}}),
            (std::pair<bool, Json>{false,
                                   "invalid args `password` for command `sign_in_windows`: command "
                                   "sign_in_windows missing required key password"}));
  EXPECT_EQ(call("sign_in_windows", {{"password", "pw"}}).second,
            "invalid args `email` for command `sign_in_windows`: command sign_in_windows missing required key email");
  EXPECT_EQ(call("sign_in_windows", {{"email", 5}, {"password", "pw"}}).second,
            "invalid args `email` for command `sign_in_windows`: invalid type: integer `5`, expected a string");
  // A key that is present but null is a type error, unlike the missing key in the first two calls.
  EXPECT_EQ(call("sign_in_windows", {{"email", "a@b.c"}, {"password", nullptr}}).second,
            "invalid args `password` for command `sign_in_windows`: invalid type: null, expected a string");
  // None of them reached the sign-in: no attempt was started.
  EXPECT_EQ(session->password_attempt.read()->attempt, 0u);
}

TEST_F(Dispatcher, CalendarCommandsReadTheirPayloadThenRefuse) {
  // Carries all nine fields; the four that may be null are null here, and the variants below each
  // change one aspect.
  const Json valid = {{"calendarId", nullptr},
                      {"externalEventId", nullptr},
                      {"title", "Site visit"},
                      {"notes", nullptr},
                      {"allDay", false},
                      {"startDate", "2026-03-02T09:00[America/Denver]"},
                      {"endDate", "2026-03-02T10:00[America/Denver]"},
                      {"timezone", "America/Denver"},
                      {"recurrenceRule", nullptr}};
  const std::string prefix = "invalid args `payload` for command `native_calendar_upsert_event`: ";
  Json minimal = valid;
  // The four nullable fields may also be left out completely.
  for (const char* optional : {"calendarId", "externalEventId", "notes", "recurrenceRule"}) minimal.erase(optional);
  Json extra = valid;
  extra["unknown"] = Json{{"any", {1, 2}}};
  // Keys are matched with their exact capitals. AllDay counts as an unknown key, which is ignored,
  // so the error is about the missing allDay.
  Json capital = valid;
  capital.erase("allDay");
  capital["AllDay"] = true;
  Json all_day_text = valid;
  all_day_text["allDay"] = "true";
  Json null_title = valid;
  null_title["title"] = nullptr;
  Json number_notes = valid;
  number_notes["notes"] = 3;
  // The check covers the types and not the content, so empty texts pass.
  Json empty_texts = valid;
  empty_texts["title"] = "";
  empty_texts["timezone"] = "";
  // The payload may also be an array with the fields in the order of the object above: calendarId
  // at index 0, title at 2, allDay at 4 and recurrenceRule at 8.
  Json array = Json::array({"cal", nullptr, "T", "n", true, "2026-03-02", "2026-03-03", "UTC", nullptr});
  Json short_array = array;
  // Drops the null recurrenceRule. An object may omit that field, but the array form needs all
  // nine positions.
  short_array.erase(8);
  Json long_array = array;
  long_array.push_back(1);
  Json bad_array_item = array;
  // Index 4 is allDay, and the number 1 is not taken for true.
  bad_array_item[4] = 1;

  // args is the complete argument object, so a case can also leave out or misname payload itself.
  // An empty payload reports title because the two fields before it are optional.
  struct Case {
    const char* what;
    Json args;
    std::pair<bool, Json> expected;
  } cases[] = {
      {"valid", {{"payload", valid}}, kCalendarError},
      {"optional fields absent", {{"payload", minimal}}, kCalendarError},
      {"extra key", {{"payload", extra}}, kCalendarError},
      {"empty texts", {{"payload", empty_texts}}, kCalendarError},
      {"array form", {{"payload", array}}, kCalendarError},
      {"no payload key",
       {{"title", "x"}},
       {false, prefix + "command native_calendar_upsert_event missing required key payload"}},
      {"empty object", {{"payload", Json::object()}}, {false, prefix + "missing field `title`"}},
      {"capitalised key", {{"payload", capital}}, {false, prefix + "missing field `allDay`"}},
      {"null payload",
       {{"payload", nullptr}},
       {false, prefix + "invalid type: null, expected struct NativeCalendarEventPayload"}},
      {"string payload",
       {{"payload", "x"}},
       {false, prefix + "invalid type: string \"x\", expected struct NativeCalendarEventPayload"}},
      {"allDay as text",
       {{"payload", all_day_text}},
       {false, prefix + "invalid type: string \"true\", expected a boolean"}},
      {"null title", {{"payload", null_title}}, {false, prefix + "invalid type: null, expected a string"}},
      {"number notes", {{"payload", number_notes}}, {false, prefix + "invalid type: integer `3`, expected a string"}},
      {"eight elements",
       {{"payload", short_array}},
       {false, prefix + "invalid length 8, expected struct NativeCalendarEventPayload with 9 elements"}},
      {"ten elements",
       {{"payload", long_array}},
       {false, prefix + "invalid length 10, expected fewer elements in array"}},
      {"array item of the wrong type",
       {{"payload", bad_array_item}},
       {false, prefix + "invalid type: integer `1`, expected a boolean"}},
  };
  for (const auto& c : cases) EXPECT_EQ(call("native_calendar_upsert_event", c.args), c.expected) << c.what;

  // Update reads the same payload as upsert, but its errors carry its own command name.
  EXPECT_EQ(call("native_calendar_update_event", {{"payload", valid}}), kCalendarError);
  EXPECT_EQ(call("native_calendar_update_event", {{"payload", Json::object()}}).second,
            "invalid args `payload` for command `native_calendar_update_event`: missing field `title`");
}

TEST_F(Dispatcher, CalendarDeleteNeedsATextId) {
  const std::string prefix = "invalid args `payload` for command `native_calendar_delete_event`: ";
  // An empty identifier is accepted, since only its type is checked.
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", {{"externalEventId", ""}}}}), kCalendarError);
  // The inner braces make a one-element array, the positional form of this payload.
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", {"evt-1"}}}), kCalendarError);
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", {{"externalEventId", nullptr}}}}).second,
            prefix + "invalid type: null, expected a string");
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", Json::object()}}).second,
            prefix + "missing field `externalEventId`");
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", Json::array()}}).second,
            prefix + "invalid length 0, expected struct NativeCalendarDeletePayload with 1 element");
  // Two plain strings in braces become an array of two and not a key with its value, which would
  // need another pair of braces.
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", {"a", "b"}}}).second,
            prefix + "invalid length 2, expected fewer elements in array");
  EXPECT_EQ(call("native_calendar_delete_event", {{"payload", 7}}).second,
            prefix + "invalid type: integer `7`, expected struct NativeCalendarDeletePayload");
}

TEST_F(Dispatcher, CommandsWithoutPayloadIgnoreTheirArguments) {
  // The second round sends a null payload, which the event commands would reject. These commands
  // do not read it, so the answers must stay the same.
  for (const Json& args : {Json::object(), Json{{"payload", nullptr}, {"anything", {1, 2}}}}) {
    EXPECT_EQ(call("native_calendar_authorization_status", args), kCalendarError);
    EXPECT_EQ(call("native_calendar_request_access", args), kCalendarError);
    EXPECT_EQ(call("native_calendar_list_writable_calendars", args), kCalendarError);
    EXPECT_EQ(call("native_location_current", args), (std::pair<bool, Json>{false, "unavailable"}));
  }
}

TEST_F(Dispatcher, PrintingPrintsTheCallingWebViewAndAnswersWhenPosted) {
  // Two calls in quick succession both run and each settles its own call.
  make_app_command_handler({})(app, request("print_finance_document", {{"x", 1}}), answers.resolver());
  // Sent directly and not through call(), which would wait for the first answer before the second
  // print starts.
  make_app_command_handler({})(app, request("print_finance_document"), answers.resolver());
  EXPECT_EQ(answers.wait_one(), (std::pair<bool, Json>{true, nullptr}));
  EXPECT_EQ(answers.wait_one(), (std::pair<bool, Json>{true, nullptr}));
  // The operations are read after the tasks have ended, so both prints are on record. The two
  // answers above are equal, so it does not matter which call settled first.
  app.join_spawned();
  auto ops = app.window_ops();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "print:main"), 2);

  app.fail_window_ops("the event loop is closed");
  // The window's own error text is passed on unchanged, unlike the fixed text of the support email
  // command.
  EXPECT_EQ(call("print_finance_document"), (std::pair<bool, Json>{false, "the event loop is closed"}));

  auto foreign = request("print_finance_document");
  // The label no longer matches the window. Window operations are still set to fail, yet the
  // answer is the argument error, so this check comes before the printing.
  foreign.webview_label = "other";
  EXPECT_EQ(call(foreign).second,
            "invalid args `webview` for command `print_finance_document`: the calling web view is not the only web "
            "view of its window");
}

TEST_F(Dispatcher, SupportEmailOpensTheMailUrlOrAnswersTheFixedText) {
  // The command ignores its arguments, so a page cannot choose the recipient; the address opened
  // is the constant checked below.
  EXPECT_EQ(call("open_support_email", {{"to", "attacker@example.com"}}), (std::pair<bool, Json>{true, nullptr}));
  ASSERT_EQ(mail->urls.size(), 1u);
  EXPECT_EQ(mail->urls[0], kSupportEmailUrl);
  // rfind with position 0 matches at the start of the string only, which makes this a prefix test.
  EXPECT_EQ(std::string(kSupportEmailUrl).rfind("mailto:", 0), 0u);
  EXPECT_NE(std::string(kSupportEmailUrl).find("?subject=VELMORA%20support"), std::string::npos);

  // A returned error and an exception give the same fixed text, so the launcher's own message does
  // not reach the page.
  for (auto mode : {FakeMailLauncher::Fails, FakeMailLauncher::Throws}) {
    mail->mode = mode;
    EXPECT_EQ(call("open_support_email"), (std::pair<bool, Json>{false, "The email app could not be opened"}));
  }
  // From here on the handler is built with a null launcher, which must lead to the same answer and
  // not to a crash.
  mail.reset();
  EXPECT_EQ(call("open_support_email"), (std::pair<bool, Json>{false, "The email app could not be opened"}));
}

}  // namespace
