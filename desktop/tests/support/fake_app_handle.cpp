/*
 * Stands in for the application handle in tests by keeping windows, listeners, events and errors
 * in memory under one mutex. Window calls are logged first and only then checked against a
 * scripted error, while emit checks its error first and drops the event if one is set. Handlers
 * and spawned functions run with the mutex released, so they may call back into the handle.
 * Spawned threads are collected and joined by join_spawned, which the destructor also runs.
 */
#include "support/fake_app_handle.h"

namespace velmora::testing {

using fw::Error;
using fw::Result;

FakeAppHandle::FakeAppHandle(fw::AppPaths paths) : paths_(std::move(paths)) {}

FakeAppHandle::~FakeAppHandle() { join_spawned(); }

bool FakeAppHandle::has_window(const std::string& label) {
  std::lock_guard lock(mutex_);
  return windows_.count(label) > 0;
}

Result<void> FakeAppHandle::create_window(const fw::WindowSpec& spec) {
  std::lock_guard lock(mutex_);
  // Logged before the error check, so failed attempts appear in window_ops() too.
  window_ops_.push_back("create:" + spec.label);
  if (!window_error_.empty()) return Error{window_error_};
  windows_.insert(spec.label);
  // Creating the same label twice leaves one entry in windows_ but two specs here.
  created_.push_back(spec);
  return {};
}

// The lock, log, error and lookup steps are the same for each operation below. None of them
// changes windows_, so a hidden window still counts for has_window.
#define VELMORA_FAKE_WINDOW_OP(method, op)                                  \
  Result<void> FakeAppHandle::method(const std::string& label) {            \
    std::lock_guard lock(mutex_);                                           \
    window_ops_.push_back(std::string(op) + ":" + label);                   \
    if (!window_error_.empty()) return Error{window_error_};                \
    if (!windows_.count(label)) return Error{"window not found: " + label}; \
    return {};                                                              \
  }
VELMORA_FAKE_WINDOW_OP(show_window, "show")
VELMORA_FAKE_WINDOW_OP(hide_window, "hide")
VELMORA_FAKE_WINDOW_OP(focus_window, "focus")
VELMORA_FAKE_WINDOW_OP(unminimize_window, "unminimize")
VELMORA_FAKE_WINDOW_OP(print_webview, "print")
#undef VELMORA_FAKE_WINDOW_OP

Result<void> FakeAppHandle::emit(const std::string& event, const fw::Json& payload) {
  // Handlers are copied out and called after the lock is released, because the mutex is not
  // recursive and a handler may call listen, unlisten or emit. One that is removed after the copy
  // still gets this event.
  std::vector<fw::EventHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    if (!emit_error_.empty()) return Error{emit_error_};
    emitted_.push_back({event, payload});
    for (auto& [id, entry] : listeners_)
      if (entry.first == event) handlers.push_back(entry.second);
  }
  // Waiters wake before the handlers run, so wait_for_emit can return while a handler is still
  // working.
  emitted_cv_.notify_all();
  for (auto& handler : handlers) handler(payload);
  return {};
}

fw::ListenerId FakeAppHandle::listen(const std::string& event, fw::EventHandler handler) {
  std::lock_guard lock(mutex_);
  auto id = next_listener_++;
  listeners_[id] = {event, std::move(handler)};
  return id;
}

void FakeAppHandle::unlisten(fw::ListenerId id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

Result<fw::AppPaths> FakeAppHandle::paths() {
  std::lock_guard lock(mutex_);
  if (!paths_error_.empty()) return Error{paths_error_};
  return paths_;
}

bool FakeAppHandle::post_to_main(std::function<void()> fn) {
  if (loop_ended_) return false;
  // Runs on the caller's thread, so fn has finished when true is returned.
  fn();
  return true;
}

void FakeAppHandle::spawn(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  threads_.emplace_back(std::move(fn));
}

void FakeAppHandle::spawn_blocking(std::function<void()> fn) { spawn(std::move(fn)); }

void FakeAppHandle::fail_window_ops(std::string error) {
  std::lock_guard lock(mutex_);
  window_error_ = std::move(error);
}
void FakeAppHandle::fail_emit(std::string error) {
  std::lock_guard lock(mutex_);
  emit_error_ = std::move(error);
}
void FakeAppHandle::fail_paths(std::string error) {
  std::lock_guard lock(mutex_);
  paths_error_ = std::move(error);
}

std::vector<std::string> FakeAppHandle::window_ops() const {
  std::lock_guard lock(mutex_);
  return window_ops_;
}
std::vector<EmittedEvent> FakeAppHandle::emitted() const {
  std::lock_guard lock(mutex_);
  return emitted_;
}
std::vector<fw::WindowSpec> FakeAppHandle::created_windows() const {
  std::lock_guard lock(mutex_);
  return created_;
}

bool FakeAppHandle::wait_for_emit(const std::string& event, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate searches the whole record, so an event emitted before the call counts as well.
  return emitted_cv_.wait_for(lock, timeout, [&] {
    for (auto& e : emitted_)
      if (e.event == event) return true;
    return false;
  });
}

void FakeAppHandle::join_spawned() {
  // A joined thread may itself have spawned more, so this repeats until a pass finds the list
  // empty. Joining happens outside the lock since running threads may need it.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      if (threads_.empty()) return;
      threads.swap(threads_);
    }
    for (auto& t : threads)
      if (t.joinable()) t.join();
  }
}

}  // namespace velmora::testing
