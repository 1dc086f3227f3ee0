#pragma once
// Runs many HTTP transfers at once on one thread of its own (one libcurl multi
// handle), so that a transfer waiting on a server that never answers holds up
// neither the transfers started after it nor any other work of the program.
//
// The observer is the transfer's body sink: it receives the head and the body
// bytes on the engine's thread, must not block, and polls `cancelled()` to
// abort; while its `has_room()` answers false the transfer reads nothing more
// from the network (the server waits), so a slow reader bounds what is held
// for it. `done` runs once on the engine's thread with the failure text, or
// nothing when the response arrived whole.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "velmora/framework/http_client.h"

namespace velmora::fw {

class HttpTransferEngine {
 public:
  using Done = std::function<void(std::optional<std::string> failure)>;

  HttpTransferEngine();
  // Aborts whatever still runs (each `done` gets "Request cancelled") and joins the thread.
  ~HttpTransferEngine();
  HttpTransferEngine(const HttpTransferEngine&) = delete;
  HttpTransferEngine& operator=(const HttpTransferEngine&) = delete;

  void start(HttpRequest request, const HttpClientOptions& options, std::shared_ptr<HttpTransferObserver> observer,
             Done done);
  // Has the engine's thread load libcurl now, before any transfer needs it:
  // the library is loaded when first needed, and the one who needs it first
  // would otherwise wait for that.
  void preload();
  // Transfers started and not yet done.
  std::size_t active() const;

 private:
  struct Job;
  struct Waker;  // what a transfer's observer may wake the engine through, from any thread
  void run();
  void wake();

  mutable std::mutex mutex_;
  std::condition_variable idle_cv_;
  std::vector<std::unique_ptr<Job>> incoming_;
  std::size_t active_ = 0;
  bool stopping_ = false;
  bool preload_ = false;
  std::shared_ptr<Waker> waker_;
  std::thread thread_;
};

}  // namespace velmora::fw
