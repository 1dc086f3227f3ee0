#pragma once
// An in-process HTTP/1.1 server on 127.0.0.1 with scripted answers, for testing
// native service requests against a real socket. Each path has a queue of
// steps; the last step of a queue repeats. Every connection is answered once
// and closed. All loops are bounded; the destructor stops everything.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

struct FakeStep {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"}};
  std::chrono::milliseconds delay{0};  // before the response head
  bool hang = false;                   // hold the connection open until the server stops
  bool close_without_response = false;
  // Announces a longer body than it sends, then closes the connection.
  bool truncate_body = false;
  // Runs when the request has been read, before the delay and the answer.
  std::function<void()> on_request;

  static FakeStep json(int status, std::string body) {
    FakeStep step;
    step.status = status;
    step.body = std::move(body);
    return step;
  }
};

struct RecordedRequest {
  std::string method;
  std::string path;                            // request target as sent
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

class FakeService {
 public:
  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string origin() const;

  // Appends steps to the queue of a path ("/api/v1/auth/login").
  void script(const std::string& path, FakeStep step);
  void script(const std::string& path, std::vector<FakeStep> steps);

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(const std::string& path) const;
  // Waits until `count` requests to the path have arrived (or the timeout passes).
  bool wait_for_requests(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) const;

  void stop();

  // A loopback port that nothing listens on (bound, then closed).
  static int unused_port();

 private:
  void accept_loop();
  void serve(int fd);
  FakeStep next_step(const std::string& path);
  bool wait_stopping(std::chrono::milliseconds timeout);

  int listen_fd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool stopping_ = false;
  std::map<std::string, std::vector<FakeStep>> scripts_;
  std::map<std::string, bool> served_last_;
  std::vector<RecordedRequest> requests_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

}  // namespace velmora::testing
