#pragma once
// POSIX file helpers for the program's private files (sign-in record, hand-off
// log, window state, instance socket): folders are kept private (0700), files
// are opened without following symbolic links and without blocking, and only
// regular files are ever read or appended to.
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::fw {

// Creates the directory and every missing ancestor with mode 0700. An existing
// directory of ours with wider permissions is tightened to 0700. A symbolic link
// in its place is refused, never followed.
bool ensure_private_dir(const std::string& dir);

// Writes the bytes to a new 0600 file beside `path`, flushes it to disk and
// renames it over `path` (a symbolic link at `path` is replaced, never
// followed). Answers nothing, or what failed with the file's name and the reason.
std::optional<std::string> write_file_replacing(const std::string& path, std::string_view bytes);

// A file written under a temporary name beside `path` and renamed over it only
// once whole: a write that fails or is dropped leaves nothing under `path`
// (and whatever was there before stays). The temporary file is made on the
// first write.
class ReplacingFile {
 public:
  ReplacingFile(std::string path, mode_t mode) : path_(std::move(path)), mode_(mode) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() { discard(); }

  // Each answers nothing, or what failed with the file's name and the reason;
  // after a failure the temporary file is gone.
  std::optional<std::string> write(std::string_view bytes);
  // Renames the written bytes (possibly none) over `path`; `durable` flushes
  // them and the rename to disk first.
  std::optional<std::string> commit(bool durable);
  // Drops what was written.
  void discard();

 private:
  std::optional<std::string> open();

  std::string path_;
  mode_t mode_;
  std::string tmp_;
  int fd_ = -1;
};

// Reads a regular file without following a symbolic link; nothing when it is
// missing, unreadable, larger than max_bytes or not a regular file (a named
// pipe, a device, a socket: such a file is reported once on standard error).
std::optional<std::string> read_private_file(const std::string& path, std::size_t max_bytes);

// Opens a regular file (creating it 0600) for appending without following a
// symbolic link; -1 on failure or when something else is at `path` (reported once).
int open_for_append(const std::string& path);

// Writes all bytes, repeating partial writes; false on the first error.
bool write_all(int fd, std::string_view bytes);

// Writes "VELMORA: <line>" to standard error the first time `key` is reported.
void report_once(const std::string& key, const std::string& line);

}  // namespace velmora::fw
