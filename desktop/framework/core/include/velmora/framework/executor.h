#pragma once
// Worker pools behind AppHandle::spawn (tasks) and AppHandle::spawn_blocking
// (work that may block for long, such as launching another program).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::fw {

// A pool that starts threads lazily, up to max_threads, and runs jobs in the
// order they were posted. A job that throws is dropped; the worker survives.
// The destructor finishes queued jobs, then joins every worker.
class ThreadPool {
 public:
  ThreadPool(std::string name, std::size_t max_threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void post(std::function<void()> job);
  std::size_t thread_count() const;

 private:
  void worker_loop();

  std::string name_;
  std::size_t max_threads_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

// The task pool (sized to the machine) and the blocking pool (many threads, as
// blocking jobs mostly wait).
class Executor {
 public:
  Executor();
  void spawn(std::function<void()> job) { tasks_.post(std::move(job)); }
  void spawn_blocking(std::function<void()> job) { blocking_.post(std::move(job)); }

 private:
  ThreadPool tasks_;
  ThreadPool blocking_;
};

}  // namespace velmora::fw
