/*
 * Runs a job on a pthread with a chosen stack size and reports whether the thread started and
 * whether the job ran to its end. The constructor starts the thread, and join waits and collects
 * the outcome. Both sides share one heap state; the destructor joins as well, so the thread cannot
 * outlive it.
 */
#include "velmora/framework/context_thread.h"

#include <pthread.h>

#include <cstring>
#include <iostream>

namespace velmora::fw {

struct StartedThread::State {
  std::string name;
  std::function<void()> job;
  pthread_t thread{};
  bool created = false;
  bool joined = false;
  std::string create_error;
  bool finished = false;  // written by the thread, read after the join
};

namespace {
void* thread_main(void* raw) {
  auto* state = static_cast<StartedThread::State*>(raw);
  try {
    state->job();
    // Not reached when the job throws, so the outcome then reads created but not finished.
    state->finished = true;
  } catch (const std::exception& e) {
    std::cerr << "thread '" << state->name << "' panicked: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "thread '" << state->name << "' panicked" << std::endl;
  }
  return nullptr;
}
}  // namespace

StartedThread::StartedThread(const std::string& name, std::size_t stack_size, std::function<void()> job)
    : state_(std::make_unique<State>()) {
  state_->name = name;
  state_->job = std::move(job);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_size);
  // The state lives on the heap, so the thread's pointer stays valid when this object moves.
  if (rc == 0) rc = pthread_create(&state_->thread, &attr, thread_main, state_.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // The pthread calls return their error code and do not set errno. A stack size below the
    // system minimum also ends here.
    state_->create_error = std::strerror(rc);
    return;
  }
  state_->created = true;
  // Linux limits thread names to 15 characters.
  pthread_setname_np(state_->thread, name.substr(0, 15).c_str());
}

StartedThread::StartedThread(StartedThread&&) noexcept = default;

StartedThread::~StartedThread() {
  // A moved-from object has no state and nothing to join. The other methods do not check for this
  // and must not be called on one.
  if (state_) join();
}

bool StartedThread::created() const { return state_->created; }

const std::string& StartedThread::create_error() const { return state_->create_error; }

ThreadOutcome StartedThread::join() {
  ThreadOutcome outcome;
  outcome.created = state_->created;
  outcome.create_error = state_->create_error;
  // Joining a pthread twice is undefined; the flag lets join be repeated with the same outcome.
  if (state_->created && !state_->joined) {
    pthread_join(state_->thread, nullptr);
    state_->joined = true;
  }
  outcome.finished = state_->finished;
  return outcome;
}

ThreadOutcome run_on_thread(const std::string& name, std::size_t stack_size, const std::function<void()>& job) {
  return StartedThread(name, stack_size, job).join();
}

}  // namespace velmora::fw
