/*
 * Provides the clock, sleep, random source and thread start that hand-off workers use, and counts
 * the workers still running. The counter is process-wide, guarded by one mutex, and its condition
 * variable wakes whoever waits for it to reach zero.
 */
#include "native_auth/handoff_runtime.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "native_auth/crypto.h"

namespace velmora {

namespace {

std::mutex workers_mutex;
std::condition_variable workers_cv;
int workers_running = 0;

}  // namespace

HandoffRuntime default_handoff_runtime() {
  HandoffRuntime runtime;
  runtime.now = [] { return std::chrono::steady_clock::now(); };
  runtime.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  runtime.random_bytes = [](std::uint8_t* out, std::size_t n) { return secure_random_bytes(out, n); };
  runtime.start_detached = [](std::function<void()> fn) {
    try {
      std::thread(std::move(fn)).detach();
      // The std::thread constructor throws when no thread can be created; that becomes false, so
      // the caller can undo its bookkeeping.
      return true;
    } catch (...) {
      return false;
    }
  };
  return runtime;
}

HandoffRuntime handoff_runtime(fw::AppHandle& app) {
  HandoffRuntime defaults = default_handoff_runtime();
  auto registered = app.state().get<HandoffRuntime>();
  if (!registered) return defaults;
  // Works on a copy, so filling the gaps leaves the registered runtime untouched.
  HandoffRuntime runtime = *registered;
  if (!runtime.now) runtime.now = defaults.now;
  if (!runtime.sleep) runtime.sleep = defaults.sleep;
  if (!runtime.random_bytes) runtime.random_bytes = defaults.random_bytes;
  if (!runtime.start_detached) runtime.start_detached = defaults.start_detached;
  return runtime;
}

// Counted before the thread is started, so a waiter cannot see zero in between; each call needs
// exactly one handoff_worker_finished, even when the start fails.
void handoff_worker_started() {
  std::lock_guard lock(workers_mutex);
  ++workers_running;
}

void handoff_worker_finished() {
  {
    std::lock_guard lock(workers_mutex);
    --workers_running;
  }
  workers_cv.notify_all();
}

bool wait_for_handoff_workers(std::chrono::milliseconds timeout) {
  std::unique_lock lock(workers_mutex);
  // Returns at once when the count is already zero, and false if the timeout passes first.
  return workers_cv.wait_for(lock, timeout, [] { return workers_running == 0; });
}

}  // namespace velmora
