#pragma once
// A value behind its own mutex that becomes unavailable ("poisoned") when a holder
// fails: an exception escaping a critical section marks the lock poisoned, after
// which reads yield nothing and writes are skipped for the rest of the process.
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace velmora::fw {

template <typename T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T initial) : value_(std::move(initial)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Runs fn(T&) under the lock. Answers fn's result, or nothing when the lock is
  // poisoned (fn is then not run). An exception from fn poisons the lock and is
  // rethrown to the caller.
  template <typename Fn>
  auto with(Fn&& fn) -> std::optional<decltype(fn(std::declval<T&>()))>
    requires(!std::is_void_v<decltype(fn(std::declval<T&>()))>)
  {
    std::lock_guard lock(mutex_);
    if (poisoned_) return std::nullopt;
    try {
      return fn(value_);
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

  // Same for a body without a result: answers false when skipped.
  template <typename Fn>
  bool with(Fn&& fn) requires(std::is_void_v<decltype(fn(std::declval<T&>()))>) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return false;
    try {
      fn(value_);
      return true;
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

  // A copy of the value, or nothing when poisoned.
  std::optional<T> read() const {
    std::lock_guard lock(mutex_);
    if (poisoned_) return std::nullopt;
    return value_;
  }

  // Replaces the value; skipped (false) when poisoned.
  bool write(T value) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return false;
    value_ = std::move(value);
    return true;
  }

  bool poisoned() const {
    std::lock_guard lock(mutex_);
    return poisoned_;
  }

  // Test hook: behave as if a holder had failed.
  void poison_for_test() {
    std::lock_guard lock(mutex_);
    poisoned_ = true;
  }

  // Raw access for code that must hold two locks in the documented order.
  // The caller checks poisoned() itself while holding the lock.
  std::mutex& mutex() const { return mutex_; }
  bool poisoned_locked() const { return poisoned_; }
  T& value_locked() { return value_; }
  void mark_poisoned_locked() { poisoned_ = true; }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  T value_{};
};

}  // namespace velmora::fw
