/*
 * Creates per-user folders, reads and appends to regular files, and replaces a file in one step.
 * ReplacingFile gathers bytes in a randomly named file beside the target, opened at the first
 * write, and commit renames it over the target, so a reader finds either the old content or the
 * new. Reads and appends go through open_regular, which turns away links, pipes and other special
 * files. Failures come back as return values, and some are also printed to stderr, once per key.
 */
#include "velmora/framework/private_files.h"

#include <errno.h>
#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

namespace velmora::fw {

namespace {

// Takes the error number as an argument because a close or unlink before this call may change
// errno.
std::string failure(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

void report_not_regular(const std::string& path) {
  report_once("not-regular:" + path, path + " is not a regular file; it is ignored");
}

// Opens without blocking (a named pipe would otherwise wait for a writer) and
// keeps the descriptor only for a regular file.
int open_regular(const std::string& path, int flags, mode_t mode = 0) {
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    // ENXIO: a named pipe without a reader, opened for writing.
    if (errno == ENXIO || errno == ELOOP) report_not_regular(path);
    return -1;
  }
  // The check is made on the open descriptor, so the file that was checked is the file that gets
  // used.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    report_not_regular(path);
    // Set last, since close and the report may have changed errno.
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void report_once(const std::string& key, const std::string& line) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  if (!reported.insert(key).second) return;
  std::fprintf(stderr, "VELMORA: %s\n", line.c_str());
  std::fflush(stderr);
}

bool ensure_private_dir(const std::string& dir) {
  if (dir.empty()) return false;
  std::filesystem::path target(dir);
  std::filesystem::path current;
  for (const auto& part : target) {
    // Builds the path a part at a time: for /a/b it tries /a, then /a/b. EEXIST is accepted
    // whatever the existing entry is; the kind of the last one is checked after the loop.
    current /= part;
    if (current == current.root_path()) continue;
    if (::mkdir(current.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return false;
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    report_once("link:" + dir, dir + " is a symbolic link; it is not followed");
    return false;
  }
  if (!S_ISDIR(st.st_mode)) return false;
  // A folder with mode 0755 leaves 055 after the mask and is narrowed to 0700; one that belongs to
  // another user is left as it is.
  if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> ReplacingFile::open() {
  unsigned char suffix[8];
  if (RAND_bytes(suffix, sizeof suffix) != 1) return "cannot name a temporary file for " + path_;
  char hex[sizeof suffix * 2 + 1];
  // Each call writes two digits and a terminator; the next call overwrites that terminator, and
  // the last one lands at index 16.
  for (std::size_t i = 0; i < sizeof suffix; ++i) std::snprintf(hex + 2 * i, 3, "%02x", suffix[i]);
  tmp_ = path_ + ".tmp-" + hex;
  // O_EXCL makes an existing name fail instead of being reused. The file lies in the target's
  // folder because rename cannot cross file systems.
  fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_);
  if (fd_ < 0) {
    int error = errno;
    tmp_.clear();
    return failure("cannot create", path_ + ".tmp-" + hex, error);
  }
  return std::nullopt;
}

std::optional<std::string> ReplacingFile::write(std::string_view bytes) {
  if (fd_ < 0)
    if (auto failed = open()) return failed;
  if (write_all(fd_, bytes)) return std::nullopt;
  int error = errno;
  // discard clears tmp_, so the name is copied for the message first.
  std::string tmp = tmp_;
  discard();
  return failure("cannot write", tmp, error);
}

std::optional<std::string> ReplacingFile::commit(bool durable) {
  // Without an earlier write this creates an empty file, which then replaces the target.
  if (fd_ < 0)
    if (auto failed = open()) return failed;
  int error = 0;
  // The data is flushed before the rename; otherwise a crash could leave the target's name on
  // content that never reached the disk.
  if (durable && ::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  std::string tmp = std::exchange(tmp_, std::string());
  if (error != 0) {
    ::unlink(tmp.c_str());
    return failure("cannot write", tmp, error);
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    error = errno;
    ::unlink(tmp.c_str());
    return failure("cannot replace", path_, error);
  }
  if (!durable) return std::nullopt;
  // Make the rename itself durable; a failure here does not undo the write.
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}

void ReplacingFile::discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(tmp_.c_str());
  tmp_.clear();
}

std::optional<std::string> write_file_replacing(const std::string& path, std::string_view bytes) {
  ReplacingFile file(path, 0600);
  if (auto failed = file.write(bytes)) return failed;
  return file.commit(true);
}

std::optional<std::string> read_private_file(const std::string& path, std::size_t max_bytes) {
  int fd = open_regular(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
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
    // A file of exactly max_bytes is accepted; one byte more gives nullopt, the same answer as for
    // a missing file.
    if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

int open_for_append(const std::string& path) { return open_regular(path, O_WRONLY | O_APPEND | O_CREAT, 0600); }

}  // namespace velmora::fw
