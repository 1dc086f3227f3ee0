#pragma once
// What the hand-off worker takes from its surroundings: clock, sleep, pacing,
// randomness and thread start. The defaults are the real ones; tests register
// their own HandoffRuntime as managed state of the application.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "velmora/framework/app_handle.h"

namespace velmora {

struct HandoffRuntime {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> sleep;
  std::chrono::milliseconds poll_pause{500};
  std::chrono::milliseconds poll_limit{90000};
  std::function<bool(std::uint8_t*, std::size_t)> random_bytes;
  // Starts fn on a new detached thread; false when no thread can be had.
  std::function<bool(std::function<void()>)> start_detached;
};

HandoffRuntime default_handoff_runtime();
// The runtime registered as managed state of the application, else the default
// (missing members of a registered one are filled with the defaults).
HandoffRuntime handoff_runtime(fw::AppHandle& app);

// Workers are detached; this counts the ones still running so that a test can
// wait for them before it tears its application down.
void handoff_worker_started();
void handoff_worker_finished();
bool wait_for_handoff_workers(std::chrono::milliseconds timeout);

}  // namespace velmora
