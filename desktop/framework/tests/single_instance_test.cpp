// One running client per data folder: later starts hand their links over.
#include "velmora/framework/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/temp_dir.h"

namespace velmora::testing {
namespace {

using namespace std::chrono_literals;

// What the running client received from later starts.
struct Received {
  // Guards starts, which the listener's handler fills while the test thread waits.
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::vector<std::string>> starts;
  fw::InstanceListener::Handler handler() {
    return [this](std::vector<std::string> links) {
      std::lock_guard lock(mutex);
      starts.push_back(std::move(links));
      cv.notify_all();
    };
  }
  // Waits for at least n starts, for five seconds at most. The predicate is checked before
  // sleeping, so a start that arrived before the call is not missed.
  bool wait_for(std::size_t n) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, 5s, [&] { return starts.size() >= n; });
  }
};

TEST(SingleInstance, LaterStartsHandTheirLinksToTheRunningClient) {
  TempDir dir;
  std::string data = (dir.path() / "data").string();
  // The first start keeps its own link: it is not replayed to the listener, so starts[0] below is
  // the second start's link.
  auto first = fw::claim_instance(data, {"velmora-app://authenticate?intent=first"});
  ASSERT_TRUE(first.listener) << first.error;
  EXPECT_FALSE(first.handed_over);
  struct stat st {};
  // The socket and the data folder must be open to their owner only. The test made just the
  // parent, so the folder's mode comes from claim_instance.
  ASSERT_EQ(::stat((dir.path() / "data" / fw::kInstanceSocketFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  Received received;
  first.listener->listen(received.handler());
  auto second = fw::claim_instance(data, {"velmora-app://authenticate?intent=second"});
  EXPECT_TRUE(second.handed_over) << second.error;
  EXPECT_FALSE(second.listener);
  // A start without links still reports itself, as an empty list, so the running client learns of
  // it and the wait below can count two starts.
  auto third = fw::claim_instance(data, {});
  EXPECT_TRUE(third.handed_over) << third.error;
  ASSERT_TRUE(received.wait_for(2));
  EXPECT_EQ(received.starts[0], std::vector<std::string>{"velmora-app://authenticate?intent=second"});
  EXPECT_TRUE(received.starts[1].empty());

  // Once the running client ends, the next start is the running client.
  first.listener.reset();
  auto next = fw::claim_instance(data, {});
  EXPECT_TRUE(next.listener) << next.error;
}

TEST(SingleInstance, AStartWaitsForAClientThatIsNotListeningYet) {
  TempDir dir;
  std::string data = dir.str();
  auto first = fw::claim_instance(data, {});
  ASSERT_TRUE(first.listener);
  Received received;
  // The socket exists as soon as the claim is made, but nobody serves it for 300 ms. A start in
  // that gap has to wait for the answer instead of giving up.
  std::thread late([&] {
    std::this_thread::sleep_for(300ms);
    first.listener->listen(received.handler());
  });
  auto second = fw::claim_instance(data, {"velmora-app://x"});
  // Joined before the first assertion, because an ASSERT that returned with the thread still
  // joinable would end the program.
  late.join();
  EXPECT_TRUE(second.handed_over) << second.error;
  ASSERT_TRUE(received.wait_for(1));
}

TEST(SingleInstance, AClientThatNeverAnswersIsAFailureNotASecondClient) {
  TempDir dir;
  auto first = fw::claim_instance(dir.str(), {});
  ASSERT_TRUE(first.listener);
  // Listening socket, but nobody reads: the later start gives up and says why.
  auto second = fw::claim_instance(dir.str(), {"velmora-app://x"}, 200ms);
  EXPECT_FALSE(second.handed_over);
  EXPECT_FALSE(second.listener);
  EXPECT_NE(second.error.find("did not answer"), std::string::npos) << second.error;
}

TEST(SingleInstance, AStaleSocketOfAnEndedRunIsReplaced) {
  TempDir dir;
  { auto first = fw::claim_instance(dir.str(), {}); }
  // A crash leaves the socket file behind (the destructor above removed it: put one back).
  std::filesystem::path socket = dir.path() / fw::kInstanceSocketFileName;
  { std::ofstream(socket.string()) << ""; }
  // An ordinary file under the socket's name plays the leftover: nothing answers behind it, so the
  // claim has to replace it and become the running client.
  auto next = fw::claim_instance(dir.str(), {});
  EXPECT_TRUE(next.listener) << next.error;
}

TEST(SingleInstance, AnUnusableDataFolderIsNamed) {
  TempDir dir;
  std::ofstream((dir.path() / "file").string()) << "x";
  // The parent of the wanted folder is a regular file, so creating it fails whatever the user's
  // rights are, even for root.
  auto claim = fw::claim_instance((dir.path() / "file" / "data").string(), {});
  EXPECT_FALSE(claim.listener);
  EXPECT_NE(claim.error.find((dir.path() / "file" / "data").string()), std::string::npos) << claim.error;
}

}  // namespace
}  // namespace velmora::testing
