#pragma once
// One running client per data folder. The first start holds an exclusive lock
// on "instance.lock" in the private (0700) data folder and listens on the socket
// "instance.sock" beside it; a later start for the same folder hands its links
// to the running client over that socket and ends. Both ends check that the
// peer runs as the same user.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velmora::fw {

inline constexpr const char* kInstanceLockFileName = "instance.lock";
inline constexpr const char* kInstanceSocketFileName = "instance.sock";

class InstanceListener {
 public:
  // Links a later start handed over (empty: it was started without one).
  using Handler = std::function<void(std::vector<std::string> links)>;

  InstanceListener(int lock_fd, int socket_fd, std::string socket_path);
  // Stops listening, removes the socket and releases the lock.
  ~InstanceListener();
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  // Starts answering later starts; `handler` runs on the listener's own thread.
  // Until then they wait in the socket's queue.
  void listen(Handler handler);

 private:
  void serve(const Handler& handler);

  int lock_fd_;
  int socket_fd_;
  int wake_fds_[2] = {-1, -1};
  std::string socket_path_;
  std::thread thread_;
};

struct InstanceClaim {
  std::unique_ptr<InstanceListener> listener;  // set: this process is the running client
  bool handed_over = false;                    // the running client took this start's links
  std::string error;                           // neither: why
};

// Claims `data_dir` for this process, or hands `links` to the process that holds it.
InstanceClaim claim_instance(const std::string& data_dir, const std::vector<std::string>& links,
                             std::chrono::milliseconds wait = std::chrono::seconds(10));

}  // namespace velmora::fw
