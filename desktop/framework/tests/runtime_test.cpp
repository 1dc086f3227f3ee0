// Worker pools, the context thread, native event listeners and start-up failure exits.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "velmora/framework/context_thread.h"
#include "velmora/framework/event_listeners.h"
#include "velmora/framework/executor.h"
#include "velmora/framework/exit_codes.h"

namespace velmora::fw {
namespace {

TEST(ThreadPool, RunsEveryJobAndSurvivesAFailingOne) {
  std::atomic<int> done{0};
  {
    ThreadPool pool("test", 3);
    // An exception that left a thread function would call std::terminate and end the whole test
    // program, so the worker has to catch it and go on to the next job.
    pool.post([] { throw std::runtime_error("boom"); });
    // The jobs hold a reference to done, which is declared outside the block so that it outlives
    // the pool.
    for (int i = 0; i < 100; ++i) pool.post([&] { ++done; });
    // The pool's second argument is an upper bound on its threads, not a promise that all of them
    // get started.
    EXPECT_LE(pool.thread_count(), 3u);
  }  // the destructor finishes the queue
  EXPECT_EQ(done, 100);
}

TEST(ThreadPool, BlockedJobsDoNotStarveTheRest) {
  ThreadPool pool("blocking", 8);
  std::atomic<bool> release{false};
  std::atomic<int> done{0};
  for (int i = 0; i < 4; ++i) {
    pool.post([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  pool.post([&] { ++done; });
  // Bounds the wait, so that a pool which starves the fifth job fails the check below instead of
  // hanging the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (done == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(done, 1) << "a fifth thread picks up the job while four wait";
  release = true;
}

TEST(ContextThread, RunsWithTheRequestedStackAndReportsAFailure) {
  std::size_t stack = 0;
  // The size is read from inside the new thread, as the only way to see what it really got.
  // pthread_getattr_np fills attr with resources of its own, hence the destroy.
  ThreadOutcome ok = run_on_thread("creating the generated application context", kContextThreadStack, [&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  });
  EXPECT_TRUE(ok.created);
  EXPECT_TRUE(ok.finished);
  EXPECT_GE(stack, 8u * 1024 * 1024);

  ::testing::internal::CaptureStderr();
  // The exception does not reach the caller: it becomes finished == false and a line on stderr,
  // while created stays true because the thread itself did start.
  ThreadOutcome failed = run_on_thread("ctx", kContextThreadStack, [] { throw std::runtime_error("bad version"); });
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(failed.created);
  EXPECT_FALSE(failed.finished);
  EXPECT_EQ(err, "thread 'ctx' panicked: bad version\n");
}

TEST(ContextThread, HandsTheValueBackThroughTheJoin) {
  // A unique_ptr cannot be copied, so this compiles only while the result is moved all the way
  // from the thread to the caller.
  auto value = build_on_context_thread<std::unique_ptr<int>>("ctx", [] { return std::make_unique<int>(42); });
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 42);
}

TEST(ContextThread, StartedJobRunsBesideTheCallerUntilTheJoin) {
  // The job can only finish once the caller, after the start returned, lets it.
  std::promise<void> caller_went_on;
  std::shared_future<void> went_on = caller_went_on.get_future().share();
  // If the start ran the job inline or waited for it, set_value below could not happen in time,
  // and the job would return "blocked" after 30 seconds instead of hanging for good.
  auto pending = start_on_context_thread<std::string>("ctx", [went_on] {
    return went_on.wait_for(std::chrono::seconds(30)) == std::future_status::ready ? std::string("beside")
                                                                                   : std::string("blocked");
  });
  caller_went_on.set_value();
  EXPECT_EQ(pending.join(), "beside");

  // A thread never joined by hand is joined when it goes away.
  std::atomic<bool> ran{false};
  {
    StartedThread thread("ctx", kContextThreadStack, [&ran] { ran = true; });
  }
  EXPECT_TRUE(ran);
}

// EXPECT_EXIT runs its statement in a child process, so the exit with code 101 does not end the
// test run; the pattern is matched against the child's stderr.
TEST(StartupFailureDeathTest, EveryStartupFailureExits101WithItsLine) {
  EXPECT_EXIT(build_on_context_thread<int>("ctx", []() -> int { throw std::runtime_error("bad"); }),
              ::testing::ExitedWithCode(101),
              "thread 'ctx' panicked: bad\nthe generated application context failed during creation");
  EXPECT_EXIT(exit_startup_failure(build_failure_line("cannot open the display")), ::testing::ExitedWithCode(101),
              "^error while building VELMORA: cannot open the display\n$");
  EXPECT_EXIT(exit_startup_failure(setup_failure_line("window failed")), ::testing::ExitedWithCode(101),
              "^Failed to setup app: window failed\n$");
}

TEST(EventListeners, DispatchesByNameAndAllowsUnlistenFromAHandler) {
  EventListeners listeners;
  std::vector<std::string> heard;
  // Declared before the listen call because the handler needs its own id, which is known only once
  // listen has returned. The handler reads it by reference at dispatch time.
  ListenerId once = 0;
  once = listeners.listen("velmora-native-session-changed", [&](const Json& p) {
    heard.push_back("once:" + p.dump());
    listeners.unlisten(once);
  });
  listeners.listen("velmora-native-session-changed", [&](const Json& p) { heard.push_back("always:" + p.dump()); });
  listeners.listen("deep-link://new-url", [&](const Json&) { heard.push_back("link"); });

  // dispatch returns how many handlers it called. The first event counts 2 although one handler
  // removes itself while running, and the other must still be reached; the second event counts 1.
  EXPECT_EQ(listeners.dispatch("velmora-native-session-changed", Json{{"authenticated", true}}), 2u);
  EXPECT_EQ(listeners.dispatch("velmora-native-session-changed", Json{{"authenticated", false}}), 1u);
  EXPECT_EQ(listeners.dispatch("unknown", Json()), 0u);
  EXPECT_EQ(heard, (std::vector<std::string>{"once:{\"authenticated\":true}", "always:{\"authenticated\":true}",
                                             "always:{\"authenticated\":false}"}));
}

}  // namespace
}  // namespace velmora::fw
