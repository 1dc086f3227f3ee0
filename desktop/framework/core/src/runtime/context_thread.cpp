#include "velmora/framework/context_thread.h"

#include <pthread.h>

#include <cstring>
#include <iostream>

namespace velmora::fw {

namespace {
struct ThreadJob {
  const std::string* name;
  const std::function<void()>* job;
  bool finished = false;
};

void* thread_main(void* raw) {
  auto* job = static_cast<ThreadJob*>(raw);
  try {
    (*job->job)();
    job->finished = true;
  } catch (const std::exception& e) {
    std::cerr << "thread '" << *job->name << "' panicked: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "thread '" << *job->name << "' panicked" << std::endl;
  }
  return nullptr;
}
}  // namespace

ThreadOutcome run_on_thread(const std::string& name, std::size_t stack_size, const std::function<void()>& job) {
  ThreadOutcome outcome;
  ThreadJob data{&name, &job};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stack_size);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, &data);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    outcome.create_error = std::strerror(rc);
    return outcome;
  }
  outcome.created = true;
  // Linux limits thread names to 15 characters.
  pthread_setname_np(thread, name.substr(0, 15).c_str());
  pthread_join(thread, nullptr);
  outcome.finished = data.finished;
  return outcome;
}

}  // namespace velmora::fw
