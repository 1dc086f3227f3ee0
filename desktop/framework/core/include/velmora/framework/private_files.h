#pragma once
// POSIX file helpers for the program's private files (sign-in record, hand-off
// log, window state, instance socket): folders are kept private (0700), files
// are opened without following symbolic links and without blocking, and only
// regular files are ever read or appended to.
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
