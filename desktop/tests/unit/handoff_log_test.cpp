// The hand-off diagnostics log: format, creation, concurrency, silent failures.
#include "native_auth/handoff_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <thread>

#include "support/fake_app_handle.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Reads the raw bytes, line breaks included, so whole-text matches stay exact. A file that cannot
// be opened gives an empty string, which then fails the comparison.
std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HandoffLog, FirstLineCreatesThePrivateFolderAndFile) {
  testing::TempDir dir;
  // The test creates neither level, so the first append has to make the parent folder as well as
  // the log folder.
  auto log_dir = dir.path() / "deep" / "logs";
  testing::FakeAppHandle app({dir.str() + "/data", log_dir.string()});
  append_handoff_log(app, "custom_protocol", "received");
  append_handoff_log(app, "api_registration", "complete");
  std::string text = read_text(log_dir / "native-handoff.log");
  // regex_match must cover the whole text, so a third line or a missing last newline fails. [1-9]
  // also rules out the 0 used for times before 1970.
  EXPECT_TRUE(std::regex_match(text, std::regex("timestamp=[1-9][0-9]* stage=custom_protocol result=received\n"
                                                "timestamp=[1-9][0-9]* stage=api_registration result=complete\n")))
      << text;
  struct stat st {};
  ASSERT_EQ(::stat(log_dir.c_str(), &st), 0);
  // The mask drops the file type bits. Default modes under a umask of 022 would give 0755 here and
  // 0644 for the file.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((log_dir / "native-handoff.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(HandoffLog, TimestampIsWholeSecondsAndZeroBefore1970) {
  using namespace std::chrono;
  EXPECT_EQ(handoff_log_timestamp(system_clock::time_point(seconds(-5))), "0");
  // The 999 milliseconds are cut off; rounding would give 1700000001.
  EXPECT_EQ(handoff_log_timestamp(system_clock::time_point(milliseconds(1700000000999))), "1700000000");
  EXPECT_EQ(handoff_log_timestamp(system_clock::time_point(seconds(0))), "0");
}

TEST(HandoffLog, ConcurrentWritersProduceWholeLines) {
  testing::TempDir dir;
  testing::FakeAppHandle app({dir.str() + "/data", dir.str() + "/logs"});
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) append_handoff_log(app, "api_handoff_failure", "transport_error");
    });
  // Joining first means the file is complete when it is read, and app outlives its users.
  for (auto& t : threads) t.join();
  std::istringstream in(read_text(dir.path() / "logs" / "native-handoff.log"));
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines)
    ASSERT_TRUE(
        std::regex_match(line, std::regex("timestamp=[0-9]+ stage=api_handoff_failure result=transport_error")));
  // 8 threads times 25 lines. The pattern alone would not notice a line that was lost.
  EXPECT_EQ(lines, 200);
}

TEST(HandoffLog, UnwritableOrUnresolvableFolderIsSilent) {
  testing::TempDir dir;
  // A plain file stands where a parent folder is needed, so the log folder cannot be created.
  std::ofstream(dir.path() / "file") << "x";
  testing::FakeAppHandle blocked({dir.str() + "/data", (dir.path() / "file" / "logs").string()});
  append_handoff_log(blocked, "custom_protocol", "received");
  testing::FakeAppHandle unresolved;
  unresolved.fail_paths("no home");
  append_handoff_log(unresolved, "custom_protocol", "received");
  // Reaching this point is the check: both appends returned without throwing.
  SUCCEED();
}

TEST(HandoffLog, NeverFollowsASymbolicLink) {
  testing::TempDir dir;
  auto logs = dir.path() / "logs";
  std::filesystem::create_directories(logs);
  std::ofstream(dir.path() / "target") << "untouched";
  std::filesystem::create_symlink(dir.path() / "target", logs / "native-handoff.log");
  testing::FakeAppHandle app({dir.str() + "/data", logs.string()});
  append_handoff_log(app, "custom_protocol", "received");
  // An append through the link would have added a log line after this text.
  EXPECT_EQ(read_text(dir.path() / "target"), "untouched");

  // Nor a linked log folder, nor a named pipe in the file's place (which would block).
  testing::TempDir other;
  std::filesystem::create_directories(other.path() / "elsewhere");
  std::filesystem::create_directory_symlink(other.path() / "elsewhere", other.path() / "logs");
  testing::FakeAppHandle linked({other.str() + "/data", (other.path() / "logs").string()});
  append_handoff_log(linked, "custom_protocol", "received");
  EXPECT_FALSE(std::filesystem::exists(other.path() / "elsewhere" / "native-handoff.log"));
  // Removes the link itself, not its target, which frees the name for the pipe.
  std::filesystem::remove(logs / "native-handoff.log");
  ASSERT_EQ(::mkfifo((logs / "native-handoff.log").c_str(), 0600), 0);
  append_handoff_log(app, "custom_protocol", "received");
  EXPECT_TRUE(std::filesystem::is_fifo(logs / "native-handoff.log"));
}

}  // namespace
}  // namespace velmora
