/*
 * Creates private directories and reads, replaces or appends to files with POSIX calls. A
 * replacement goes to a temporary sibling first and takes the final name only once it is complete,
 * so a reader finds the old text or the new one. Failures come back as false, an empty optional or
 * -1.
 */
#include "native_auth/private_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "native_auth/crypto.h"

namespace velmora {

bool ensure_private_dir(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  std::filesystem::path target(dir);
  std::filesystem::path current;
  for (const auto& part : target) {
    current /= part;
    if (current == current.root_path()) continue;
    if (::mkdir(current.c_str(), 0700) == 0) continue;
    // An existing entry is accepted here even if it is a file; the stat after the loop settles
    // whether the whole path is a directory. Modes of existing directories stay as they are.
    if (errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this exit, a write that makes no progress would loop forever.
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool write_file_replacing(const std::string& path, std::string_view bytes) {
  std::uint8_t suffix_bytes[8];
  if (!secure_random_bytes(suffix_bytes, sizeof suffix_bytes)) return false;
  std::string tmp = path + ".tmp-" + hex_lower(suffix_bytes, sizeof suffix_bytes);
  // O_EXCL refuses a name that already exists, so no other file is ever overwritten.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The flush must precede the rename, or a crash could leave the final name on incomplete data.
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here does not undo the write.
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> read_private_file(const std::string& path, std::size_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checking the open descriptor rather than the path ensures that the file examined is the file
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // Checked before appending, so a file of exactly max_bytes is still accepted.
    if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

int open_for_append(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace velmora
