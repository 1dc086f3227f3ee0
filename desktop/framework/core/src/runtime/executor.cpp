/*
 * Runs posted jobs on worker threads that are started on demand up to a limit. The workers share
 * one queue, and the destructor joins them after they have emptied it.
 */
#include "velmora/framework/executor.h"

#include <algorithm>

namespace velmora::fw {

ThreadPool::ThreadPool(std::string name, std::size_t max_threads)
    : name_(std::move(name)), max_threads_(std::max<std::size_t>(1, max_threads)) {}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : workers_) t.join();
}

void ThreadPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // With one idle worker, a first queued job starts no thread (1 < 1 fails), while a second one
    // does (1 < 2).
    if (idle_ < queue_.size() && workers_.size() < max_threads_) {
      workers_.emplace_back([this] { worker_loop(); });
    }
  }
  cv_.notify_one();
}

std::size_t ThreadPool::thread_count() const {
  std::lock_guard lock(mutex_);
  return workers_.size();
}

void ThreadPool::worker_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // stopping, nothing left
    auto job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    try {
      job();
    } catch (...) {
      // A failed job must not take the worker down with it.
    }
    lock.lock();
  }
}

// hardware_concurrency may return 0, so the task pool is given at least 2.
Executor::Executor()
    : tasks_("velmora-task", std::max(2u, std::thread::hardware_concurrency())), blocking_("velmora-blocking", 64) {}

}  // namespace velmora::fw
