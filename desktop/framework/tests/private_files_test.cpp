// Private files: whatever sits at a private path, nothing blocks and nothing
// but a regular file is read or appended to.
#include "velmora/framework/private_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/fake_app_handle.h"
#include "support/temp_dir.h"
#include "velmora/framework/standard_plugins.h"
#include "velmora/framework/window_state.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// The kinds of non-regular file a hostile or broken setup can leave at a path.
enum class Odd { Fifo, Directory, Socket, LinkToFile };

// target is used only for the link. A failed ASSERT leaves this function but not the calling test,
// which then goes on.
void make_odd(const fs::path& path, Odd kind, const fs::path& target) {
  switch (kind) {
    case Odd::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Odd::Directory: fs::create_directory(path); break;
    case Odd::Socket: {
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // sun_path is a small fixed array; snprintf stays within it and ends the text with a NUL.
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
      // bind() creates the socket file, which stays on disk after the descriptor is closed.
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
      break;
    }
    case Odd::LinkToFile:
      std::ofstream(target) << "secret";
      fs::create_symlink(target, path);
      break;
  }
}

// Opening a named pipe normally waits for the other end, so a regression here may show as a
// hanging test and not as a failed check.
TEST(PrivateFiles, AnythingButARegularFileIsAbsentAndNeverBlocks) {
  for (Odd kind : {Odd::Fifo, Odd::Directory, Odd::Socket, Odd::LinkToFile}) {
    // Prints the kind as a number: 0 pipe, 1 directory, 2 socket, 3 link.
    SCOPED_TRACE(static_cast<int>(kind));
    TempDir dir;
    fs::path path = dir.path() / "file";
    make_odd(path, kind, dir.path() / "target");
    EXPECT_EQ(fw::read_private_file(path.string(), 4096), std::nullopt);
    EXPECT_EQ(fw::open_for_append(path.string()), -1);
    // The link leads to a perfectly regular file, so this shows that the link itself is refused
    // and that nothing was appended through it.
    if (kind == Odd::LinkToFile) {
      std::ifstream in(dir.path() / "target");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
    }
  }
}

TEST(PrivateFiles, WindowStateIgnoresANamedPipeAndReplacesIt) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / fw::kWindowStateFileName).c_str(), 0600), 0);
  FakeAppHandle app({dir.str(), dir.str() + "/logs"});
  auto plugin = fw::make_window_state_plugin(63);
  ASSERT_TRUE(plugin->init(app).ok());  // returns at once instead of waiting for a writer
  // Saving on exit must put a regular file in the pipe's place; writing into the pipe would wait
  // for a reader.
  plugin->on_exit(app);
  EXPECT_TRUE(fs::is_regular_file(dir.path() / fw::kWindowStateFileName));
}

TEST(PrivateFiles, FoldersAreTightenedAndALinkIsNotFollowed) {
  TempDir dir;
  fs::path data = dir.path() / "data";
  fs::create_directory(data);
  ::chmod(data.c_str(), 0755);
  EXPECT_TRUE(fw::ensure_private_dir(data.string()));
  // owner_all is 0700, so the group and other bits of the 0755 set above must be gone.
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);

  fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directory(elsewhere);
  ::chmod(elsewhere.c_str(), 0755);
  fs::create_directory_symlink(elsewhere, data / "logs");
  // The link is refused even though it leads to a real directory. Following it would have
  // tightened a folder outside data, which the next check rules out.
  EXPECT_FALSE(fw::ensure_private_dir((data / "logs").string()));
  EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, fs::perms(0755));  // left as it was

  // Neither "a" nor "b" exists yet, so missing parents have to be created as well.
  fs::path created = dir.path() / "a" / "b";
  EXPECT_TRUE(fw::ensure_private_dir(created.string()));
  EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(PrivateFiles, WritesReplaceALinkInsteadOfFollowingIt) {
  TempDir dir;
  fs::path target = dir.path() / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, dir.path() / "record");
  // The new content takes over the name "record" itself, so the link disappears and its old target
  // keeps its text.
  EXPECT_EQ(fw::write_file_replacing((dir.path() / "record").string(), "new"), std::nullopt);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "record"));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
  // The new file is 0600, readable and writable by its owner alone.
  EXPECT_EQ(fs::status(dir.path() / "record").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A failure names the file and the reason.
  auto failure = fw::write_file_replacing((dir.path() / "missing" / "record").string(), "x");
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find((dir.path() / "missing").string()), std::string::npos) << *failure;
}

}  // namespace
}  // namespace velmora::testing
