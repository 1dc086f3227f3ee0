#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the HTTP facility: one
// thread per connection, one request per connection, answers from a handler.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "velmora/framework/facility_backends.h"

namespace velmora::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;                                        // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-case
  std::string body;
  std::string header(const std::string& name) const;
  bool has_header(const std::string& name) const;
};

struct ScriptedResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool hang = false;  // never answer; hold the connection until the server stops

  static ScriptedResponse hanging() {
    ScriptedResponse response;
    response.hang = true;
    return response;
  }
};

// The HTTP facility's options for a test: base URL, extra trust anchors, connect limit.
inline fw::HttpPluginOptions facility_options(std::string base, std::string ca_file = "",
                                              std::chrono::milliseconds connect_timeout = std::chrono::seconds(30)) {
  fw::HttpPluginOptions options;
  options.api_base_url = std::move(base);
  options.ca_file = std::move(ca_file);
  options.connect_timeout = connect_timeout;
  return options;
}

class LoopbackHttpServer {
 public:
  using Handler = std::function<ScriptedResponse(const ReceivedRequest&)>;
  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<ReceivedRequest> received() const;
  // Connections whose handling has ended (answered, failed or released).
  int finished_connections() const { return finished_.load(); }

 private:
  void accept_loop();
  void serve(int fd);

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> finished_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable stop_cv_;
  std::vector<std::thread> workers_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace velmora::testing
