// The save dialog with the file-writing allow list, notifications and restart,
// each with a fake native backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "plugin_call.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "velmora/framework/body_addresses.h"
#include "velmora/framework/byte_base64.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::testing {
namespace {

using fw::Json;
using namespace std::string_literals;

// Answers inside show_save_dialog() itself, so no event loop is needed to get a result. The test
// sets choice beforehand; an empty optional plays a cancelled dialog. Each request is kept in
// shown, so a test can check what the plugin made of the page's arguments.
class ScriptedSaveDialog : public fw::SaveDialogBackend {
 public:
  std::optional<std::string> choice;
  std::vector<fw::SaveDialogRequest> shown;
  void show_save_dialog(const fw::SaveDialogRequest& request, Done done) override {
    shown.push_back(request);
    done(choice);
  }
};

// Opens in binary mode so that NUL and 0xff bytes compare exactly. A file that cannot be opened
// reads as an empty string, so tests that care whether a file exists ask the file system instead.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The dialog and file plugins share one WriteAllowList, and that list is the link that makes a
// path chosen in "save" writable through "write_file" and "open". Members are initialised in
// declaration order, so dialog_backend and allow must stay above the plugins built from them.
class SaveAndWrite : public ::testing::Test {
 protected:
  TempDir dir;
  FakeAppHandle app;
  std::shared_ptr<ScriptedSaveDialog> dialog_backend = std::make_shared<ScriptedSaveDialog>();
  std::shared_ptr<fw::WriteAllowList> allow = std::make_shared<fw::WriteAllowList>();
  std::unique_ptr<fw::Plugin> dialog = fw::make_dialog_plugin(dialog_backend, allow);
  std::unique_ptr<fw::Plugin> fs = fw::make_fs_plugin(allow);
  std::string path(const char* name) const { return (dir.path() / name).string(); }
};

TEST_F(SaveAndWrite, WritesOnlyWhereTheSaveDialogPointed) {
  const std::string chosen = path("export.zip");
  // The s suffix takes the length from the literal, so the embedded NUL does not end the string:
  // six bytes up to 0xff plus the seven of " binary" make 13. The space also ends the \xff escape,
  // which would otherwise take in further hex digits.
  const std::string content = "PK\x03\x04\0\xff binary"s;
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(path("victim.txt")) << "keep me";

  // Before the dialog nothing is writable, not even the later choice.
  auto early = call(*fs, app, "write_file", {{"path", chosen}, {"data", fw::base64_encode("x")}});
  EXPECT_FALSE(early.ok);
  // The refusal has to name the path, so that the page can tell which file was meant.
  EXPECT_NE(early.error().find(chosen), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(chosen));

  // Setting the choice alone grants nothing; the path becomes writable once the "save" command has
  // run and answered with it.
  dialog_backend->choice = chosen;
  auto saved = call(*dialog, app, "save",
                    {{"defaultPath", "velmora-data-export.zip"},
                     {"filters", Json::array({{{"name", "ZIP archive"}, {"extensions", {"zip"}}}})}});
  ASSERT_TRUE(saved.ok) << saved.error();
  EXPECT_EQ(saved.value, chosen);
  ASSERT_EQ(dialog_backend->shown.size(), 1u);
  EXPECT_EQ(dialog_backend->shown[0].default_path, "velmora-data-export.zip");
  ASSERT_EQ(dialog_backend->shown[0].filters.size(), 1u);
  EXPECT_EQ(dialog_backend->shown[0].filters[0].name, "ZIP archive");
  EXPECT_EQ(dialog_backend->shown[0].filters[0].extensions, std::vector<std::string>{"zip"});

  ASSERT_TRUE(call(*fs, app, "write_file", {{"path", chosen}, {"data", fw::base64_encode(content)}}).ok);
  EXPECT_EQ(read_file(chosen), content);
  // Slices after the first append; a new first write truncates.
  ASSERT_TRUE(call(*fs, app, "write_file", {{"path", chosen}, {"data", fw::base64_encode("++")}, {"append", true}}).ok);
  // With append the two bytes land after the 13 already there, which is how a page can send a
  // large file in slices.
  EXPECT_EQ(read_file(chosen), content + "++");
  // Without append the same call starts over: the 15 bytes written so far give way to the three of
  // "new".
  ASSERT_TRUE(call(*fs, app, "write_file", {{"path", chosen}, {"data", fw::base64_encode("new")}}).ok);
  EXPECT_EQ(read_file(chosen), "new");

  // Other paths stay refused, including ones that lead to the same folder.
  for (const std::string& other :
       {path("victim.txt"), chosen + "/../victim.txt", path("./export.zip"), std::string("export.zip")}) {
    // These spellings guard the matching rule. The "/../" one begins with the chosen path, so a
    // prefix comparison would let it through to victim.txt; the "./" one names the chosen file
    // itself and is still refused, because the path must be given just as the dialog returned it.
    auto refused = call(*fs, app, "write_file", {{"path", other}, {"data", fw::base64_encode("pwned")}});
    EXPECT_FALSE(refused.ok) << other;
    // "open" for writing has to obey the same list, or it would be a way around the check in
    // "write_file".
    auto opened = call(*fs, app, "open", {{"path", other}, {"options", {{"write", true}}}});
    EXPECT_FALSE(opened.ok) << other;
  }
  EXPECT_EQ(read_file(path("victim.txt")), "keep me");
}

// The bytes sent to the address the dialog gave out reach the chosen file only
// whole: until the body ends, and after a failed one, the file is as it was.
TEST_F(SaveAndWrite, AWriteAddressWritesTheChosenFileWholeOrNotAtAll) {
  const std::string chosen = path("export.zip");
  std::ofstream(chosen) << "old archive";
  dialog_backend->choice = chosen;
  // The dialog plugin also serves the write addresses it hands out, and the cast reaches that
  // second interface. The pointer is borrowed: dialog keeps ownership and must outlive it.
  auto* files = dynamic_cast<fw::FileWriteAddressServer*>(dialog.get());
  ASSERT_NE(files, nullptr);
  // Runs a new "save" on each call, because an address serves only one claim. With writeAddress
  // set the answer is an object holding path and writeAddress instead of a plain string. The
  // checks are EXPECT, since ASSERT cannot be used in a lambda that returns a value.
  auto address = [&] {
    auto saved = call(*dialog, app, "save", {{"defaultPath", "export.zip"}, {"writeAddress", true}});
    EXPECT_TRUE(saved.ok) << saved.error();
    EXPECT_EQ(saved.value["path"], chosen);
    std::string where = saved.value["writeAddress"].get<std::string>();
    EXPECT_TRUE(where.starts_with(fw::kBodyAddressPath)) << where;
    return *fw::body_address_id(where);
  };
  // "main" is the window label call() puts into the "save" request, so this claim comes from the
  // window that asked for the address.
  auto claim = [](const std::string& id) { return fw::BodyClaim{id, fw::BodyDirection::Upload, {"main", 0}, true}; };
  // Collected as a set because directory_iterator gives entries in no particular order.
  auto folder = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  };

  // A claim from elsewhere gets nothing and spends the address.
  std::string first = address();
  fw::BodyClaim other_window = claim(first);
  other_window.requester.window_label = "account";
  EXPECT_EQ(files->claim_file_write(other_window), nullptr);
  EXPECT_EQ(files->claim_file_write(claim(first)), nullptr);

  // The length 6 is needed because a plain C string would stop at the NUL after four bytes. The
  // second piece is 3 << 20 = 3145728 bytes, large enough to show that big writes stay out of the
  // chosen file too.
  const std::string piece1("PK\x03\x04\0\xff", 6), piece2(3 << 20, '\x7f');
  auto writer = files->claim_file_write(claim(address()));
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->write(piece1), std::nullopt);
  EXPECT_EQ(writer->write(piece2), std::nullopt);
  EXPECT_EQ(read_file(chosen), "old archive");
  EXPECT_EQ(folder().size(), 2u);  // the file and its temporary sibling
  // finish() is the step that puts the new content in place; up to here the bytes sit in the
  // temporary sibling.
  fw::FileWriteEnd end = writer->finish();
  EXPECT_EQ(end.error, std::nullopt);
  // No size was announced in "save", so the first finish() completes the file and there is no
  // further address to give.
  EXPECT_EQ(end.next_address, "");
  EXPECT_EQ(read_file(chosen), piece1 + piece2);
  EXPECT_EQ(folder(), std::set<std::string>{"export.zip"});

  auto failing = files->claim_file_write(claim(address()));
  ASSERT_NE(failing, nullptr);
  EXPECT_EQ(failing->write("half"), std::nullopt);
  // fail() must drop the temporary file with the bytes received so far and leave the result of the
  // previous upload untouched.
  failing->fail();
  EXPECT_EQ(read_file(chosen), piece1 + piece2);
  EXPECT_EQ(folder(), std::set<std::string>{"export.zip"});

  // Without the option the answer is the path alone.
  EXPECT_EQ(call(*dialog, app, "save", Json::object()).value, chosen);
}

// A file of announced length comes in pieces, each through the one-time
// address the previous piece's end gave out; it replaces the old file only
// once every byte is in, and a sequence cut short leaves the old file alone.
TEST_F(SaveAndWrite, AnAnnouncedFileComesInPiecesThroughOneTimeAddresses) {
  const std::string chosen = path("export.zip");
  std::ofstream(chosen) << "old archive";
  dialog_backend->choice = chosen;
  auto* files = dynamic_cast<fw::FileWriteAddressServer*>(dialog.get());
  ASSERT_NE(files, nullptr);
  // Takes a whole address, unlike the id used in the test above, because finish() hands back whole
  // addresses. The window parameter lets a case claim from a window that did not ask.
  auto claim = [](const std::string& address, const char* window = "main") {
    return fw::BodyClaim{*fw::body_address_id(address), fw::BodyDirection::Upload, {window, 0}, true};
  };
  // Announcing size is what turns the upload into a sequence: finish() then answers with another
  // address until that many bytes have arrived.
  auto first_address = [&](std::uint64_t size) {
    auto saved = call(*dialog, app, "save", {{"defaultPath", "export.zip"}, {"writeAddress", true}, {"size", size}});
    EXPECT_TRUE(saved.ok) << saved.error();
    return saved.value["writeAddress"].get<std::string>();
  };
  auto folder = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.insert(entry.path().filename().string());
    return names;
  };
  const std::string head("PK\x03\x04\0\xff", 6), middle(3 << 20, '\x7f'), tail("end");
  // 6 + 3145728 + 3 = 3145737 bytes. The total must be exact, since it decides which finish()
  // completes the file.
  const std::uint64_t size = head.size() + middle.size() + tail.size();

  // Byte for byte, in three pieces; each address serves once.
  std::string address = first_address(size);
  std::vector<std::string> used;
  // Iterates over pointers so that the last piece can be recognised by its address and the 3 MiB
  // string is not copied. After head 6 bytes are in, after middle 3145734, both short of the
  // total, so the old file must still be there; tail brings the last three.
  for (const std::string* piece : {&head, &middle, &tail}) {
    auto writer = files->claim_file_write(claim(address));
    ASSERT_NE(writer, nullptr) << address;
    EXPECT_EQ(writer->write(*piece), std::nullopt);
    fw::FileWriteEnd end = writer->finish();
    ASSERT_EQ(end.error, std::nullopt);
    // Noted before address is overwritten, so that every spent address can be tried again once the
    // file is whole.
    used.push_back(address);
    address = end.next_address;
    if (piece != &tail) {
      EXPECT_TRUE(address.starts_with(fw::kBodyAddressPath)) << address;
      EXPECT_EQ(read_file(chosen), "old archive");
    }
  }
  EXPECT_EQ(address, "") << "no address once the file is whole";
  EXPECT_EQ(read_file(chosen), head + middle + tail);
  EXPECT_EQ(folder(), std::set<std::string>{"export.zip"});
  for (const auto& spent : used) EXPECT_EQ(files->claim_file_write(claim(spent)), nullptr) << spent;

  // Sequences cut short: the temporary file goes, the old file stays.
  std::ofstream(chosen, std::ios::trunc) << "old archive";
  // One way to break a sequence. cut receives the address given out after the first piece was
  // accepted, and what labels the failures of that round.
  struct CutShort {
    const char* what;
    std::function<void(const std::string& next)> cut;
  };
  const std::vector<CutShort> cuts = {{"the next address claimed from another window, then by the page",
                                       [&](const std::string& next) {
                                         // The refused claim spends the address, so the rightful
                                         // window fails on the next line as well. No writer is
                                         // ever handed out here, so the refusal itself has to end
                                         // the sequence and remove the temporary file.
                                         EXPECT_EQ(files->claim_file_write(claim(next, "account")), nullptr);
                                         EXPECT_EQ(files->claim_file_write(claim(next)), nullptr);
                                       }},
                                      {"the next piece longer than announced",
                                       [&](const std::string& next) {
                                         auto writer = files->claim_file_write(claim(next));
                                         ASSERT_NE(writer, nullptr);
                                         // After head, 3145731 bytes are still expected, and
                                         // middle + tail is exactly that many. The extra "x" goes
                                         // one over, and write() reports it at once rather than
                                         // leaving it to finish(). The writer is then destroyed
                                         // without finish() or fail(), and the cleanup must still
                                         // happen.
                                         EXPECT_NE(writer->write(middle + tail + "x"), std::nullopt);
                                       }},
                                      {"an empty piece before the end",
                                       [&](const std::string& next) {
                                         auto writer = files->claim_file_write(claim(next));
                                         ASSERT_NE(writer, nullptr);
                                         // A piece with no bytes brings the file no closer to its
                                         // announced size, so it is an error and not a reason to
                                         // hand out yet another address.
                                         EXPECT_NE(writer->finish().error, std::nullopt);
                                       }},
                                      {"the next piece failing on the way", [&](const std::string& next) {
                                         auto writer = files->claim_file_write(claim(next));
                                         ASSERT_NE(writer, nullptr);
                                         EXPECT_EQ(writer->write("half"), std::nullopt);
                                         writer->fail();
                                       }}};
  for (const auto& [what, cut] : cuts) {
    // Each round starts its own sequence with a new "save", so one broken sequence must not hinder
    // the next.
    auto writer = files->claim_file_write(claim(first_address(size)));
    ASSERT_NE(writer, nullptr) << what;
    EXPECT_EQ(writer->write(head), std::nullopt) << what;
    fw::FileWriteEnd end = writer->finish();
    ASSERT_EQ(end.error, std::nullopt) << what;
    // The first writer is gone before the sequence is cut, so the partial file has to outlive the
    // writer that began it and be cleaned up without its help.
    writer.reset();
    cut(end.next_address);
    EXPECT_EQ(read_file(chosen), "old archive") << what;
    EXPECT_EQ(folder(), std::set<std::string>{"export.zip"}) << what;
  }

  // A size has to be a non-negative whole number: a negative one, a numeric string and a fraction
  // are each refused before an address is given.
  for (const Json& bad : {Json(-1), Json("10"), Json(1.5)}) {
    auto refused = call(*dialog, app, "save", {{"writeAddress", true}, {"size", bad}});
    EXPECT_FALSE(refused.ok) << bad;
  }
}

TEST_F(SaveAndWrite, CancelledDialogAllowsNothing) {
  // Cancelling is a normal outcome, not an error: the answer is ok with null. The suggested
  // defaultPath must not slip into the allow list, so writing to that name is still refused.
  dialog_backend->choice = std::nullopt;
  auto cancelled = call(*dialog, app, "save", {{"defaultPath", "Report.pdf"}});
  ASSERT_TRUE(cancelled.ok);
  EXPECT_TRUE(cancelled.value.is_null());
  EXPECT_FALSE(call(*fs, app, "write_file", {{"path", path("Report.pdf")}, {"data", ""}}).ok);
}

TEST_F(SaveAndWrite, OpenAndWriteOnAChosenFile) {
  const std::string chosen = path("doc.pdf");
  dialog_backend->choice = chosen;
  ASSERT_TRUE(call(*dialog, app, "save", Json::object()).ok);
  auto opened = call(*fs, app, "open", {{"path", chosen}, {"options", {{"write", true}, {"truncate", true}}}});
  ASSERT_TRUE(opened.ok) << opened.error();
  // The answer to "open" is a number naming the open file, which later "write" calls pass back as
  // rid.
  auto rid = opened.value.get<std::uint64_t>();
  auto written = call(*fs, app, "write", {{"rid", rid}, {"data", fw::base64_encode("%PDF-1.7")}});
  ASSERT_TRUE(written.ok) << written.error();
  // Counts decoded bytes: "%PDF-1.7" has 8, while its base64 text has 12 characters.
  EXPECT_EQ(written.value, 8);
  // The file is read while rid is still open, so a "write" must have passed its bytes to the file
  // by the time it answers.
  EXPECT_EQ(read_file(chosen), "%PDF-1.7");
}

TEST_F(SaveAndWrite, ErrorsAreClearTexts) {
  // The folder "gone" is never created. Choosing this path in the dialog gets it past the allow
  // list, so the failure below comes from opening the file and not from a refusal.
  const std::string missing_dir = path("gone/export.zip");
  dialog_backend->choice = missing_dir;
  ASSERT_TRUE(call(*dialog, app, "save", Json::object()).ok);
  auto failed = call(*fs, app, "write_file", {{"path", missing_dir}, {"data", fw::base64_encode("x")}});
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error().find("Unable to open " + missing_dir), std::string::npos) << failed.error();

  // plugin is borrowed from the fixture, and expected is a part of the error text, not the whole
  // of it.
  struct Case {
    fw::Plugin* plugin;
    const char* command;
    Json args;
    const char* expected;
  };
  const Case cases[] = {
      {fs.get(), "write_file", {{"data", ""}}, "missing required key path"},
      {fs.get(), "write_file", {{"path", missing_dir}}, "missing required key data"},
      {fs.get(), "write_file", {{"path", missing_dir}, {"data", "@@@"}}, "`data`"},
      {fs.get(), "write", {{"rid", 99}, {"data", ""}}, "Unknown file id 99"},
      {fs.get(), "read_file", {{"path", missing_dir}}, "Command fs.read_file not found"},
      {fs.get(), "remove", {{"path", missing_dir}}, "Command fs.remove not found"},
      {dialog.get(), "save", {{"filters", "zip"}}, "`filters`"},
      {dialog.get(), "save", {{"filters", Json::array({{{"name", "x"}}})}}, "`filters`"},
      {dialog.get(), "save", {{"defaultPath", 3}}, "`defaultPath`"},
      {dialog.get(), "save", {{"writeAddress", "yes"}}, "`writeAddress`"},
      {dialog.get(), "open", Json::object(), "Command dialog.open not found"},
  };
  // An answer that is ok gives an empty error(), so a command that wrongly succeeds fails both
  // checks.
  for (const auto& c : cases) {
    auto answer = call(*c.plugin, app, c.command, c.args);
    EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
    EXPECT_NE(answer.error().find(c.expected), std::string::npos) << c.args << " -> " << answer.error();
  }
}

// A null backend still yields a working plugin; the lack shows only when "save" is called, as an
// error the page can handle.
TEST(SaveDialogWithoutBackend, IsReportedUnavailable) {
  FakeAppHandle app;
  auto dialog = fw::make_dialog_plugin(nullptr, std::make_shared<fw::WriteAllowList>());
  EXPECT_EQ(call(*dialog, app, "save", Json::object()).error(), "The save dialog is not available");
}

// Steered through is_available and failure. The handler given by the plugin is kept, so that a
// test can play the user's click by calling it.
class FakeNotifier : public fw::NotifierBackend {
 public:
  bool is_available = true;
  std::string failure;
  std::vector<fw::DesktopNotification> shown;
  std::function<void(const fw::DesktopNotification&)> handler;
  bool available() override { return is_available; }
  fw::Result<void> show(const fw::DesktopNotification& n) override {
    // Returns before recording, so shown holds only notifications that were accepted.
    if (!failure.empty()) return fw::make_error(failure);
    shown.push_back(n);
    return {};
  }
  void set_action_handler(std::function<void(const fw::DesktopNotification&)> h) override { handler = std::move(h); }
};

TEST(Notifications, ShowAndActOnANotification) {
  FakeAppHandle app;
  auto backend = std::make_shared<FakeNotifier>();
  auto plugin = fw::make_notification_plugin("main", backend);
  ASSERT_TRUE(plugin->init(app).ok());

  EXPECT_EQ(call(*plugin, app, "is_permission_granted").value, true);
  EXPECT_EQ(call(*plugin, app, "request_permission").value, "granted");

  // The page's own data must survive the round trip: from "notify" to the backend, and back to the
  // pages in the action event.
  const Json extra = {{"url", "/app/chat?notificationId=0f8fad5b-d9cb-469f-a165-70867728950e"}};
  auto sent = call(*plugin, app, "notify",
                   {{"id", 440920331}, {"title", "VELMORA"}, {"body", "New Chat message"}, {"extra", extra}});
  ASSERT_TRUE(sent.ok) << sent.error();
  ASSERT_EQ(backend->shown.size(), 1u);
  EXPECT_EQ(backend->shown[0].id, 440920331);
  EXPECT_EQ(backend->shown[0].title, "VELMORA");
  EXPECT_EQ(backend->shown[0].body, "New Chat message");
  EXPECT_EQ(backend->shown[0].extra, extra);

  // The user clicks it: the main window comes forward, then the pages hear of it.
  ASSERT_TRUE(backend->handler);
  backend->handler(backend->shown[0]);
  // The order counts, as the vectors are compared element by element. "main" is the label handed
  // to make_notification_plugin().
  EXPECT_EQ(app.window_ops(), (std::vector<std::string>{"show:main", "unminimize:main", "focus:main"}));
  auto events = app.emitted();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "notification://action");
  EXPECT_EQ(events[0].payload["id"], 440920331);
  EXPECT_EQ(events[0].payload["extra"], extra);
}

TEST(Notifications, RefusalsAndBadInput) {
  FakeAppHandle app;
  auto backend = std::make_shared<FakeNotifier>();
  auto plugin = fw::make_notification_plugin("main", backend);
  ASSERT_TRUE(plugin->init(app).ok());
  // In turn: no title, a negative id, an id one above the largest signed 32-bit value 2147483647,
  // a fractional id, and an extra that is text instead of an object. None may reach the backend.
  for (const Json& bad :
       {Json{{"body", "x"}}, Json{{"title", "t"}, {"id", -1}}, Json{{"title", "t"}, {"id", 2147483648LL}},
        Json{{"title", "t"}, {"id", 1.5}}, Json{{"title", "t"}, {"extra", "url"}}}) {
    EXPECT_FALSE(call(*plugin, app, "notify", bad).ok) << bad;
  }
  EXPECT_TRUE(backend->shown.empty());

  // The backend's text reaches the page unchanged.
  backend->failure = "The notification service did not answer";
  EXPECT_EQ(call(*plugin, app, "notify", {{"title", "t"}}).error(), "The notification service did not answer");

  // Permission simply mirrors whether the backend is available, and asking for it answers "denied"
  // instead of failing.
  backend->is_available = false;
  EXPECT_EQ(call(*plugin, app, "is_permission_granted").value, false);
  EXPECT_EQ(call(*plugin, app, "request_permission").value, "denied");

  auto none = fw::make_notification_plugin("main", nullptr);
  EXPECT_EQ(call(*none, app, "is_permission_granted").value, false);
  EXPECT_EQ(call(*none, app, "notify", {{"title", "t"}}).error(), "Desktop notifications are not available");
  EXPECT_EQ(call(*none, app, "remove_active").error(), "Command notification.remove_active not found");
}

// restarts goes up before failure is looked at, so it counts attempts, failed ones included.
class FakeProcessControl : public fw::ProcessControl {
 public:
  int restarts = 0;
  std::string failure;
  fw::Result<void> restart() override {
    ++restarts;
    if (!failure.empty()) return fw::make_error(failure);
    return {};
  }
};

TEST(ProcessFacility, RestartRunsOnTheMainLoopAndReportsFailure) {
  FakeAppHandle app;
  auto control = std::make_shared<FakeProcessControl>();
  auto plugin = fw::make_process_plugin(control);
  EXPECT_TRUE(call(*plugin, app, "restart").ok);
  EXPECT_EQ(control->restarts, 1);

  control->failure = "The application could not be restarted: No such file or directory";
  EXPECT_EQ(call(*plugin, app, "restart").error(), control->failure);

  // Once the loop has ended the command must fail without reaching the backend: the count stays at
  // 2, one successful and one failed attempt.
  app.set_loop_ended(true);
  EXPECT_FALSE(call(*plugin, app, "restart").ok);
  EXPECT_EQ(control->restarts, 2);
  EXPECT_EQ(call(*plugin, app, "exit").error(), "Command process.exit not found");
}

}  // namespace
}  // namespace velmora::testing
