#pragma once
// Runs one start-up job on a thread of its own with a large stack and hands the
// result back through the join.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace velmora::fw {

inline constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;

struct ThreadOutcome {
  bool created = false;        // false: the thread could not be started
  std::string create_error;    // the system's reason when not created
  bool finished = false;       // the job returned normally
};

// Starts `job` on a new thread with the given stack size and name and waits for
// it. An exception leaving the job is reported on standard error as
// "thread '<name>' panicked: <what>" and leaves finished false.
ThreadOutcome run_on_thread(const std::string& name, std::size_t stack_size, const std::function<void()>& job);

// Start-up helper: runs `build` on the context thread and answers its value.
// Ends the process with exit code 101 when the thread cannot be created
// ("unable to create thread with 8MiB stack: <reason>") or when `build` fails
// (its panic line, then the context failure line).
template <typename T>
T build_on_context_thread(const std::string& name, std::function<T()> build);

}  // namespace velmora::fw

#include "velmora/framework/exit_codes.h"

namespace velmora::fw {

template <typename T>
T build_on_context_thread(const std::string& name, std::function<T()> build) {
  std::optional<T> value;
  ThreadOutcome outcome = run_on_thread(name, kContextThreadStack, [&] { value.emplace(build()); });
  if (!outcome.created) {
    exit_startup_failure(std::string(kContextThreadCreateFailure) + ": " + outcome.create_error);
  }
  if (!outcome.finished || !value) exit_startup_failure(kContextFailureLine);
  return std::move(*value);
}

}  // namespace velmora::fw
