/*
 * Serves scripted HTTP answers over real loopback sockets. An acceptor thread gives each
 * connection its own thread, which reads one request, takes the next step for its path, records
 * the request and then acts the step out. One mutex guards scripts, records and the stop flag, and
 * one condition variable wakes both tests waiting for requests and connections held in a delay or
 * hang. Shutdown has to end the acceptor before it collects the connection threads, so that none
 * is added afterwards.
 */
#include "support/fake_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace velmora::testing {

namespace {

// Checked before each further read, so the buffer can pass this limit by up to one 4096-byte read.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 1024 * 1024;

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Codes not listed still form a valid status line, for example "HTTP/1.1 502 Status".
    default: return "Status";
  }
}

bool send_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL turns a client that has gone away into an error return instead of a SIGPIPE
    // that would end the test process. send may take only part of the data, hence the loop.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads one request (head and Content-Length body) within bounded sizes.
bool read_request(int fd, RecordedRequest& out) {
  std::string data;
  char buf[4096];
  std::size_t head_end = std::string::npos;
  // Searches all the data gathered so far, so a blank line split between two reads is still found.
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHead) return false;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<std::size_t>(n));
  }
  std::string head = data.substr(0, head_end);
  // The last read may already have pulled in the start of the body, which is kept here.
  std::string rest = data.substr(head_end + 4);
  auto line_end = head.find("\r\n");
  std::string request_line = head.substr(0, line_end);
  auto sp1 = request_line.find(' ');
  auto sp2 = request_line.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
  out.method = request_line.substr(0, sp1);
  // For "GET /a HTTP/1.1", sp1 is 3 and sp2 is 6, so the path is the 2 characters from index 4,
  // "/a". A query string stays in the path and must be part of the scripted key.
  out.path = request_line.substr(sp1 + 1, sp2 - sp1 - 1);
  // A head with no header lines starts at its end, which skips the loop.
  std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
  while (pos < head.size()) {
    auto end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      // For a blank value the search gives npos, and erase then empties the string.
      value.erase(0, value.find_first_not_of(" \t"));
      // A repeated header keeps its last value.
      out.headers[lower(line.substr(0, colon))] = value;
    }
    pos = end + 2;
  }
  std::size_t length = 0;
  // Without this header the length stays 0 and the body is recorded as empty.
  if (auto it = out.headers.find("content-length"); it != out.headers.end()) length = std::stoul(it->second);
  if (length > kMaxBody) return false;
  while (rest.size() < length) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    rest.append(buf, static_cast<std::size_t>(n));
  }
  out.body = rest.substr(0, length);
  return true;
}

}  // namespace

FakeService::FakeService() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below.
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0)
    throw std::runtime_error("bind/listen failed");
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, when the socket is listening and port_ is set. Clients can connect as soon as
  // the constructor returns.
  acceptor_ = std::thread([this] { accept_loop(); });
}

FakeService::~FakeService() { stop(); }

std::string FakeService::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeService::script(const std::string& path, FakeStep step) {
  std::lock_guard lock(mutex_);
  auto& queue = scripts_[path];
  // A last step that was already served only repeats until something new is scripted.
  if (queue.size() == 1 && served_last_[path]) queue.clear();
  // If A was already served, scripting B drops A and the next answer is B. If A was not served
  // yet, the answers are A, then B, then B again.
  served_last_[path] = false;
  queue.push_back(std::move(step));
}

void FakeService::script(const std::string& path, std::vector<FakeStep> steps) {
  for (auto& step : steps) script(path, std::move(step));
}

std::vector<RecordedRequest> FakeService::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> FakeService::requests_to(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_)
    if (r.path == path) out.push_back(r);
  return out;
}

bool FakeService::wait_for_requests(const std::string& path, std::size_t count,
                                    std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Counts every recorded request to the path since the server started, not just those after this
  // call.
  return cv_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [&](const RecordedRequest& r) { return r.path == path; })) >= count;
  });
}

void FakeService::stop() {
  {
    std::lock_guard lock(mutex_);
    // Makes a repeated call harmless, such as the destructor running after a test has called
    // stop().
    if (stopping_ && !acceptor_.joinable()) return;
    stopping_ = true;
  }
  cv_.notify_all();
  // Wakes the acceptor's poll. The descriptor is closed only after the join, so the acceptor
  // cannot use a number that was closed and reused.
  if (listen_fd_ >= 0) ::shutdown(listen_fd_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  // Moved out and joined without the lock, because connection threads need the mutex to finish.
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (auto& t : connections)
    if (t.joinable()) t.join();
}

int FakeService::unused_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::system_error(errno, std::generic_category(), "no free loopback port");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

void FakeService::accept_loop() {
  for (;;) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 50 ms limit makes the loop look at stopping_ regularly even when no client connects.
    int ready = ::poll(&p, 1, 50);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    if (ready <= 0) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    timeval tv{5, 0};  // a client that stops sending cannot hold a connection thread forever
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

FakeStep FakeService::next_step(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = scripts_.find(path);
  // A path with no script gets a 404, and serve still records the request.
  if (it == scripts_.end() || it->second.empty()) return FakeStep::json(404, R"({"detail":"Not found"})");
  FakeStep step = it->second.front();
  // Steps are consumed until one is left: a queue of 503 and 200 answers 503, 200, 200 and so on.
  if (it->second.size() > 1) it->second.erase(it->second.begin());
  else served_last_[path] = true;
  return step;
}

bool FakeService::wait_stopping(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Works as a sleep that stop() can cut short: true means the server is stopping, false means the
  // full time passed.
  return cv_.wait_for(lock, timeout, [&] { return stopping_; });
}

void FakeService::serve(int fd) {
  RecordedRequest request;
  if (!read_request(fd, request)) {
    ::close(fd);
    return;
  }
  std::string path = request.path;
  FakeStep step = next_step(path);
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer is sent, so wait_for_requests can return while the client is
    // still waiting.
    requests_.push_back(request);
  }
  cv_.notify_all();
  // Called without the lock, so the callback may script further steps or read requests. The step
  // for this request is already chosen.
  if (step.on_request) step.on_request();
  // When the server stops during the delay, the connection closes with no answer.
  if (step.delay.count() > 0 && wait_stopping(step.delay)) {
    ::close(fd);
    return;
  }
  if (step.hang) {
    wait_stopping(std::chrono::minutes(10));
    ::close(fd);
    return;
  }
  if (step.close_without_response) {
    ::close(fd);
    return;
  }
  std::string head = "HTTP/1.1 " + std::to_string(step.status) + " " + reason(step.status) + "\r\n";
  for (const auto& [name, value] : step.headers) head.append(name).append(": ").append(value).append("\r\n");
  // A truncated 20-byte body is announced as 120, so the client sees the connection end 100 bytes
  // early.
  std::size_t announced = step.truncate_body ? step.body.size() + 100 : step.body.size();
  head += "Content-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n\r\n";
  if (send_all(fd, head)) send_all(fd, step.body);
  ::close(fd);
}

}  // namespace velmora::testing
