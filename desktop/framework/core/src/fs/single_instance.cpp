/*
 * Lets one process per data folder be the running client and has later ones pass their links to
 * it. claim_instance tries an exclusive lock on a file in the folder. The winner binds a Unix
 * socket and gets an InstanceListener, which holds the lock for its whole life and serves
 * connections on its own thread once listen is called. A loser connects through hand_over, sends
 * one line of JSON with the links and waits for the answer "ok". Both ends check that the peer
 * runs under the same user.
 */
#include "velmora/framework/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "velmora/framework/json.h"
#include "velmora/framework/private_files.h"

namespace velmora::fw {

namespace {

constexpr std::size_t kMaxMessageBytes = 64 * 1024;
constexpr int kPeerTimeoutMillis = 3000;

// Reads errno, so it has to run before a close or other call that could change it.
std::string os_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// The socket's address. A path too long for sockaddr_un is reached through
// the data folder's descriptor.
struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
  int dir_fd = -1;
  ~SocketAddress() {
    if (dir_fd >= 0) ::close(dir_fd);
  }
};

bool socket_address(const std::string& dir, const std::string& path, SocketAddress& out) {
  std::string name = path;
  // The terminator must fit too: with the 108 bytes Linux gives sun_path, 107 characters are used
  // directly and 108 go through /proc/self/fd. That name works just while dir_fd is open, so `out`
  // must outlive the bind or connect.
  if (name.size() >= sizeof out.address.sun_path) {
    out.dir_fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (out.dir_fd < 0) return false;
    name = "/proc/self/fd/" + std::to_string(out.dir_fd) + "/" + kInstanceSocketFileName;
  }
  out.address.sun_family = AF_UNIX;
  std::memcpy(out.address.sun_path, name.c_str(), name.size() + 1);
  out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
  return true;
}

bool peer_is_this_user(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

// Reads one line (without its end) within the timeout; false on anything else.
bool read_line(int fd, std::string& line) {
  line.clear();
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPeerTimeoutMillis) <= 0) return false;
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    line.append(buf, static_cast<std::size_t>(n));
    // Bytes after the first newline are dropped: a connection carries one message each way.
    if (auto end = line.find('\n'); end != std::string::npos) {
      line.resize(end);
      return true;
    }
    if (line.size() > kMaxMessageBytes) return false;
  }
}

std::optional<std::vector<std::string>> parse_links(const std::string& line) {
  Json message = Json::parse(line, nullptr, false);
  // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
  // object. An empty array is accepted, so a start without links still reaches the handler.
  if (!message.is_object() || !message.contains("links") || !message["links"].is_array()) return std::nullopt;
  std::vector<std::string> links;
  for (const auto& link : message["links"]) {
    if (!link.is_string()) return std::nullopt;
    links.push_back(link.get<std::string>());
  }
  return links;
}

// Hands the links to the running client; an error text when it could not.
std::optional<std::string> hand_over(const std::string& dir, const std::string& path,
                                     const std::vector<std::string>& links, bool& not_listening) {
  not_listening = false;
  SocketAddress address;
  if (!socket_address(dir, path, address)) return os_error("cannot reach " + path);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return os_error("cannot open a socket");
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address.address), address.length) != 0) {
    // No socket file yet, or a file nobody listens on: the two cases in which claim_instance may
    // try again. errno is read before close can change it.
    not_listening = errno == ENOENT || errno == ECONNREFUSED;
    auto error = os_error("cannot reach " + path);
    ::close(fd);
    return error;
  }
  std::optional<std::string> error;
  std::string answer;
  // The peer is checked before the links are sent. The dump escapes newlines inside a link, so the
  // one appended marks the end of the message, and invalid UTF-8 is replaced instead of throwing.
  if (!peer_is_this_user(fd)) error = path + " belongs to another user";
  else if (!write_all(fd, Json{{"links", links}}.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"))
    error = os_error("cannot write to " + path);
  else if (!read_line(fd, answer) || answer != "ok") error = "the running VELMORA did not answer on " + path;
  ::close(fd);
  return error;
}

}  // namespace

InstanceListener::InstanceListener(int lock_fd, int socket_fd, std::string socket_path)
    : lock_fd_(lock_fd), socket_fd_(socket_fd), socket_path_(std::move(socket_path)) {
  // Without the pipe the thread could not be told to stop, so listen then starts none.
  if (::pipe2(wake_fds_, O_CLOEXEC) != 0) wake_fds_[0] = wake_fds_[1] = -1;
}

InstanceListener::~InstanceListener() {
  // The byte wakes the poll in serve, and the join waits for a handler still running, so a handler
  // must not destroy its own listener. The socket file goes before the lock is released; the other
  // way round, this could delete the socket of the next process to take the lock.
  if (wake_fds_[1] >= 0) (void)!::write(wake_fds_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  ::unlink(socket_path_.c_str());
  ::close(socket_fd_);
  for (int fd : wake_fds_)
    if (fd >= 0) ::close(fd);
  ::close(lock_fd_);  // releases the lock
}

void InstanceListener::listen(Handler handler) {
  // A second call is ignored. Peers that connected before the first one wait in the socket's
  // backlog, since claim_instance already made it listen.
  if (thread_.joinable() || wake_fds_[0] < 0) return;
  thread_ = std::thread([this, handler = std::move(handler)] { serve(handler); });
}

void InstanceListener::serve(const Handler& handler) {
  for (;;) {
    pollfd fds[2] = {{socket_fd_, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the socket, so a stop request wins over a waiting connection.
    if (fds[1].revents) return;
    int peer = ::accept4(socket_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    std::string line;
    if (peer_is_this_user(peer) && read_line(peer, line)) {
      if (auto links = parse_links(line)) {
        try {
          handler(std::move(*links));
        } catch (...) {
          // A failing handler must not end the listening.
        }
        // Sent after the handler returns or throws, so a handler that runs past the sender's 3
        // seconds makes the hand-over count as unanswered. A message that cannot be parsed is
        // closed without an answer.
        write_all(peer, "ok\n");
      }
    }
    ::close(peer);
  }
}

InstanceClaim claim_instance(const std::string& data_dir, const std::vector<std::string>& links,
                             std::chrono::milliseconds wait) {
  InstanceClaim claim;
  if (!ensure_private_dir(data_dir)) {
    claim.error = os_error("cannot create or use the data folder " + data_dir);
    return claim;
  }
  const std::string lock_path = (std::filesystem::path(data_dir) / kInstanceLockFileName).string();
  const std::string socket_path = (std::filesystem::path(data_dir) / kInstanceSocketFileName).string();
  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  struct stat st {};
  if (lock_fd < 0 || ::fstat(lock_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    claim.error = lock_fd < 0 ? os_error("cannot open " + lock_path) : lock_path + " is not a regular file";
    if (lock_fd >= 0) ::close(lock_fd);
    return claim;
  }

  // The steady clock is not moved by changes to the system time. With a wait of zero there is
  // still one full attempt.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // The kernel drops this lock when its holder exits, even by a crash, so a lock file left on
    // disk does not block the next start.
    if (::flock(lock_fd, LOCK_EX | LOCK_NB) == 0) {
      // This process is the running client: a socket left by an earlier run goes.
      if (::lstat(socket_path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(socket_path.c_str());
      SocketAddress address;
      int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      // Connections are refused until the last step, listen, so the mode is already 0600 when the
      // first peer gets in.
      bool ok = fd >= 0 && socket_address(data_dir, socket_path, address) &&
                ::bind(fd, reinterpret_cast<sockaddr*>(&address.address), address.length) == 0 &&
                ::chmod(socket_path.c_str(), 0600) == 0 && ::listen(fd, 16) == 0;
      if (!ok) {
        claim.error = os_error("cannot listen on " + socket_path);
        if (fd >= 0) ::close(fd);
        ::close(lock_fd);
        return claim;
      }
      // The listener takes over both descriptors; they are not closed here after this point.
      claim.listener = std::make_unique<InstanceListener>(lock_fd, fd, socket_path);
      return claim;
    }
    bool not_listening = false;
    auto error = hand_over(data_dir, socket_path, links, not_listening);
    if (!error) {
      claim.handed_over = true;
      ::close(lock_fd);
      return claim;
    }
    // The running client may be between taking the lock and listening.
    if (!not_listening || std::chrono::steady_clock::now() >= deadline) {
      claim.error = *error;
      ::close(lock_fd);
      return claim;
    }
    // The next round tries the lock again, so this process becomes the running client if the other
    // one has quit meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace velmora::fw
