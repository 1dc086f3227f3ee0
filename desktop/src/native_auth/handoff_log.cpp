#include "native_auth/handoff_log.h"

#include <unistd.h>

#include <filesystem>

#include "velmora/framework/guarded.h"
#include "velmora/framework/private_files.h"

namespace velmora {

namespace {

// One lock for the whole process so that lines of this process never interleave.
fw::Guarded<int>& log_lock() {
  static fw::Guarded<int> lock;
  return lock;
}

void write_line(fw::AppHandle& app, const std::string& stage, const std::string& result) {
  auto paths = app.paths();
  if (!paths.ok() || paths->log_dir.empty()) return;
  if (!fw::ensure_private_dir(paths->log_dir)) {
    fw::report_once("handoff-log", "the sign-in log cannot be written in " + paths->log_dir);
    return;
  }
  std::string file = (std::filesystem::path(paths->log_dir) / kHandoffLogFileName).string();
  int fd = fw::open_for_append(file);
  if (fd < 0) {
    fw::report_once("handoff-log", "the sign-in log cannot be written in " + paths->log_dir);
    return;
  }
  std::string seconds = handoff_log_timestamp(std::chrono::system_clock::now());
  // Successive unbuffered writes; the first failure ends the line where it stands.
  const std::string pieces[] = {"timestamp=", seconds, " stage=", stage, " result=", result, "\n"};
  for (const auto& piece : pieces)
    if (!fw::write_all(fd, piece)) break;
  ::close(fd);
}

}  // namespace

std::string handoff_log_timestamp(std::chrono::system_clock::time_point now) {
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return std::to_string(secs < 0 ? 0 : secs);
}

void append_handoff_log(fw::AppHandle& app, const std::string& stage, const std::string& result) {
  try {
    log_lock().with([&](int&) { write_line(app, stage, result); });
  } catch (...) {
    // A failed writer poisons the lock; later lines are dropped silently.
  }
}

}  // namespace velmora
