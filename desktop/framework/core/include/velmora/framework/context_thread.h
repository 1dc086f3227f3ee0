#pragma once
// Runs one start-up job on a thread of its own with a large stack and hands the
// result back through the join. The job may run beside the caller's own
// start-up work until the caller needs its result.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::fw {

inline constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;

struct ThreadOutcome {
  bool created = false;      // false: the thread could not be started
  std::string create_error;  // the system's reason when not created
  bool finished = false;     // the job returned normally
};

// A job started on a thread of its own. join() waits for it once and tells how
// it went; a thread left unjoined is joined when this is destroyed.
class StartedThread {
 public:
  StartedThread(const std::string& name, std::size_t stack_size, std::function<void()> job);
  StartedThread(StartedThread&&) noexcept;
  StartedThread& operator=(StartedThread&&) = delete;
  ~StartedThread();

  bool created() const;
  const std::string& create_error() const;
  ThreadOutcome join();

  struct State;  // shared with the thread; defined where the thread is started

 private:
  std::unique_ptr<State> state_;
};

// Starts `job` on a new thread with the given stack size and name and waits for
// it. An exception leaving the job is reported on standard error as
// "thread '<name>' panicked: <what>" and leaves finished false.
ThreadOutcome run_on_thread(const std::string& name, std::size_t stack_size, const std::function<void()>& job);

// A value being built on the context thread; join() hands it over.
template <typename T>
class PendingBuild {
 public:
  PendingBuild(const std::string& name, std::function<T()> build);
  // Waits for the value. Ends the process with exit code 101 when `build`
  // failed (its panic line, then the context failure line).
  T join();

 private:
  std::unique_ptr<std::optional<T>> value_;  // where the thread puts it: stays put when this moves
  StartedThread thread_;
};

// Start-up helper: starts `build` on the context thread and returns at once, so
// that the caller's own start-up work runs beside it. Ends the process with
// exit code 101 when the thread cannot be created ("unable to create thread
// with 8MiB stack: <reason>").
template <typename T>
PendingBuild<T> start_on_context_thread(const std::string& name, std::function<T()> build);

// Start-up helper: runs `build` on the context thread and answers its value;
// ends the process as start_on_context_thread and PendingBuild::join do.
template <typename T>
T build_on_context_thread(const std::string& name, std::function<T()> build);

}  // namespace velmora::fw

#include "velmora/framework/exit_codes.h"

namespace velmora::fw {

template <typename T>
PendingBuild<T>::PendingBuild(const std::string& name, std::function<T()> build)
    : value_(std::make_unique<std::optional<T>>()),
      thread_(name, kContextThreadStack, [slot = value_.get(), build = std::move(build)] { slot->emplace(build()); }) {
  if (!thread_.created()) {
    exit_startup_failure(std::string(kContextThreadCreateFailure) + ": " + thread_.create_error());
  }
}

template <typename T>
T PendingBuild<T>::join() {
  ThreadOutcome outcome = thread_.join();
  if (!outcome.finished || !*value_) exit_startup_failure(kContextFailureLine);
  return std::move(**value_);
}

template <typename T>
PendingBuild<T> start_on_context_thread(const std::string& name, std::function<T()> build) {
  PendingBuild<T> pending(name, std::move(build));
  return pending;
}

template <typename T>
T build_on_context_thread(const std::string& name, std::function<T()> build) {
  return start_on_context_thread<T>(name, std::move(build)).join();
}

}  // namespace velmora::fw
