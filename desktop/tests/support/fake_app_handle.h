#pragma once
// An AppHandle for tests: records window operations and emitted events, runs
// posted and spawned work on threads of its own (or inline), and answers the
// paths it was given.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "velmora/framework/app_handle.h"

namespace velmora::testing {

struct EmittedEvent {
  std::string event;
  fw::Json payload;
};

class FakeAppHandle : public fw::AppHandle {
 public:
  explicit FakeAppHandle(fw::AppPaths paths = {});
  ~FakeAppHandle() override;

  // Window operations: recorded as "<op>:<label>" in window_ops().
  bool has_window(const std::string& label) override;
  fw::Result<void> create_window(const fw::WindowSpec& spec) override;
  fw::Result<void> show_window(const std::string& label) override;
  fw::Result<void> hide_window(const std::string& label) override;
  fw::Result<void> focus_window(const std::string& label) override;
  fw::Result<void> unminimize_window(const std::string& label) override;
  fw::Result<void> print_webview(const std::string& label) override;

  fw::Result<void> emit(const std::string& event, const fw::Json& payload) override;
  fw::ListenerId listen(const std::string& event, fw::EventHandler handler) override;
  void unlisten(fw::ListenerId id) override;

  fw::Result<fw::AppPaths> paths() override;

  // post_to_main runs inline; spawn/spawn_blocking start a thread joined on destruction.
  bool post_to_main(std::function<void()> fn) override;
  void spawn(std::function<void()> fn) override;
  void spawn_blocking(std::function<void()> fn) override;

  fw::StateRegistry& state() override { return state_; }

  // Test controls.
  void fail_window_ops(std::string error);  // every window op answers this error
  void fail_emit(std::string error);
  void fail_paths(std::string error);
  void set_loop_ended(bool ended) { loop_ended_ = ended; }

  std::vector<std::string> window_ops() const;
  std::vector<EmittedEvent> emitted() const;
  std::vector<fw::WindowSpec> created_windows() const;
  // Waits until an event with this name was emitted (or the timeout passes).
  bool wait_for_emit(const std::string& event, std::chrono::milliseconds timeout);
  void join_spawned();

 private:
  mutable std::mutex mutex_;
  std::condition_variable emitted_cv_;
  fw::AppPaths paths_;
  std::set<std::string> windows_;
  std::vector<std::string> window_ops_;
  std::vector<fw::WindowSpec> created_;
  std::vector<EmittedEvent> emitted_;
  std::map<fw::ListenerId, std::pair<std::string, fw::EventHandler>> listeners_;
  fw::ListenerId next_listener_ = 1;
  std::string window_error_, emit_error_, paths_error_;
  bool loop_ended_ = false;
  std::vector<std::thread> threads_;
  fw::StateRegistry state_;
};

}  // namespace velmora::testing
