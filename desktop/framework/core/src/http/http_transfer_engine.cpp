#include "velmora/framework/http_transfer_engine.h"

#include <curl/curl.h>

#include <algorithm>

#include "http/curl_transfer.h"

namespace velmora::fw {

namespace {
// How often the engine looks at cancellations while transfers wait on the network.
constexpr int kPollMillis = 50;
// How often it asks a full body sink for room while a transfer waits on it (the sink also wakes
// it when room frees up).
constexpr int kPausedPollMillis = 5;
}  // namespace

struct HttpTransferEngine::Waker {
  std::mutex mutex;
  CURLM* multi = nullptr;  // none before the engine's thread made it, and none once it is gone
  void wake() {
    std::lock_guard lock(mutex);
    if (multi) detail::curl_library()->multi_wakeup(multi);
  }
};

struct HttpTransferEngine::Job {
  std::shared_ptr<HttpTransferObserver> observer;
  std::unique_ptr<detail::CurlTransfer> transfer;
  Done done;
};

HttpTransferEngine::HttpTransferEngine() : waker_(std::make_shared<Waker>()) {
  thread_ = std::thread([this] { run(); });
}

HttpTransferEngine::~HttpTransferEngine() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
}

void HttpTransferEngine::preload() {
  {
    std::lock_guard lock(mutex_);
    preload_ = true;
  }
  idle_cv_.notify_all();
}

void HttpTransferEngine::wake() {
  idle_cv_.notify_all();
  waker_->wake();
}

std::size_t HttpTransferEngine::active() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void HttpTransferEngine::start(HttpRequest request, const HttpClientOptions& options,
                               std::shared_ptr<HttpTransferObserver> observer, Done done) {
  auto job = std::make_unique<Job>();
  job->observer = std::move(observer);
  job->done = std::move(done);
  if (auto failure = detail::prepare_curl_transfer(std::move(request), options, *job->observer, job->transfer))
    return job->done(std::move(failure));
  job->transfer->flow_controlled = true;
  job->observer->set_resume([waker = std::weak_ptr<Waker>(waker_)] {
    if (auto alive = waker.lock()) alive->wake();
  });
  {
    std::unique_lock lock(mutex_);
    if (stopping_) {
      lock.unlock();
      return job->done(std::string("Request cancelled"));
    }
    incoming_.push_back(std::move(job));
    ++active_;
  }
  wake();
}

void HttpTransferEngine::run() {
  // Nothing of libcurl until a transfer or `preload` asks for it.
  {
    std::unique_lock lock(mutex_);
    idle_cv_.wait(lock, [&] { return stopping_ || preload_ || !incoming_.empty(); });
    if (stopping_ && incoming_.empty()) return;
  }
  // Without the library no transfer can have been prepared; without a multi
  // handle (out of memory) every transfer fails as the handle refuses it.
  const detail::CurlLibrary* curl = detail::curl_library();
  CURLM* multi = curl ? curl->multi_init() : nullptr;
  {
    std::lock_guard lock(waker_->mutex);
    waker_->multi = multi;
  }
  std::vector<std::unique_ptr<Job>> running;

  auto finish = [&](std::size_t index, CURLcode code) {
    std::unique_ptr<Job> job = std::move(running[index]);
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
    if (multi) curl->multi_remove_handle(multi, job->transfer->easy.get());
    auto failure = detail::curl_transfer_outcome(*job->transfer, code);
    job->transfer.reset();
    try {
      job->done(std::move(failure));
    } catch (...) {
      // A failing completion must not stop the other transfers.
    }
    std::lock_guard lock(mutex_);
    --active_;
  };

  for (;;) {
    std::size_t refused = 0;
    {
      std::unique_lock lock(mutex_);
      idle_cv_.wait(lock, [&] { return stopping_ || !incoming_.empty() || !running.empty(); });
      if (stopping_) {
        for (auto& job : incoming_) running.push_back(std::move(job));
        incoming_.clear();
        break;
      }
      for (auto& job : incoming_) {
        bool added = multi && curl->multi_add_handle(multi, job->transfer->easy.get()) == CURLM_OK;
        running.insert(added ? running.end() : running.begin() + static_cast<std::ptrdiff_t>(refused++),
                       std::move(job));
      }
      incoming_.clear();
    }
    // Handles the multi handle would not take fail at once.
    while (refused-- > 0) finish(0, CURLE_FAILED_INIT);
    if (!multi) continue;
    int still_running = 0;
    curl->multi_perform(multi, &still_running);
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(),
                             [&](const auto& job) { return job->transfer->easy.get() == message->easy_handle; });
      if (it != running.end()) finish(static_cast<std::size_t>(it - running.begin()), message->data.result);
    }
    // A cancelled transfer ends now, even when libcurl has no reason to call back soon.
    for (std::size_t i = running.size(); i-- > 0;)
      if (running[i]->observer->cancelled()) finish(i, CURLE_ABORTED_BY_CALLBACK);
    // A transfer held for its sink goes on once the sink has room (this may deliver at once).
    bool held = false;
    for (auto& job : running) {
      if (!job->transfer->paused) continue;
      if (job->observer->has_room()) {
        job->transfer->paused = false;
        curl->easy_pause(job->transfer->easy.get(), CURLPAUSE_CONT);
      }
      held = held || job->transfer->paused;
    }
    if (!running.empty()) curl->multi_poll(multi, nullptr, 0, held ? kPausedPollMillis : kPollMillis, nullptr);
  }
  while (!running.empty()) finish(running.size() - 1, CURLE_ABORTED_BY_CALLBACK);
  {
    std::lock_guard lock(waker_->mutex);
    waker_->multi = nullptr;
  }
  if (multi) curl->multi_cleanup(multi);
}

}  // namespace velmora::fw
