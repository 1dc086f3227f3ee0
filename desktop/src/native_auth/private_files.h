#pragma once
// Small POSIX file helpers for the hand-off's local files: directories created
// private (0700), files opened without following symbolic links.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Creates the directory and every missing ancestor with mode 0700.
bool ensure_private_dir(const std::string& dir);

// Writes the bytes to a new 0600 file beside `path`, flushes it to disk and
// renames it over `path` (a symbolic link at `path` is replaced, never followed).
bool write_file_replacing(const std::string& path, std::string_view bytes);

// Reads a regular file without following a symbolic link; nothing when it is
// missing, unreadable or larger than max_bytes.
std::optional<std::string> read_private_file(const std::string& path, std::size_t max_bytes);

// Opens (creating 0600) for appending without following a symbolic link; -1 on failure.
int open_for_append(const std::string& path);

// Writes all bytes, repeating partial writes; false on the first error.
bool write_all(int fd, std::string_view bytes);

}  // namespace velmora
