#pragma once
// Native services behind the page facilities, injected by the shell (the GTK
// adapter provides the real ones, tests provide fakes), and the options of the
// HTTP facility.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "velmora/framework/json.h"
#include "velmora/framework/result.h"

namespace velmora::fw {

struct HttpPluginOptions {
  // The service's API base URL, e.g. "https://api.example.com/api/v1". Requests
  // are allowed below its path only; without it every request is refused.
  std::string api_base_url;
  std::string ca_file;  // extra trust anchors for tests; verification is always on
  std::chrono::milliseconds connect_timeout{30000};
  // Unless the page sets a limit of its own, a request that receives nothing
  // for this long fails, so a hung server cannot hold a request for ever.
  std::chrono::milliseconds default_idle_timeout{60000};
};

struct SaveDialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots
};

struct SaveDialogRequest {
  std::string title;
  std::string default_path;  // a file name or a full path
  std::vector<SaveDialogFilter> filters;
};

// Shows a save dialog (on the main thread) and reports the chosen absolute
// path, or nothing when the user cancelled.
class SaveDialogBackend {
 public:
  virtual ~SaveDialogBackend() = default;
  using Done = std::function<void(Result<std::optional<std::string>>)>;
  virtual void show_save_dialog(const SaveDialogRequest& request, Done done) = 0;
};

// The paths this process's save dialog returned: the only files the file
// facility writes.
class WriteAllowList {
 public:
  void allow(const std::string& path);
  bool allowed(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

// The allow list shared by the dialog and file facilities of this process.
std::shared_ptr<WriteAllowList> process_write_allow_list();

struct DesktopNotification {
  std::int64_t id = 0;  // the page's id; a later notification with the same id replaces the earlier one
  std::string title;
  std::string body;
  Json extra = Json::object();
};

// Shows desktop notifications (main thread) and reports the ones the user acted on.
class NotifierBackend {
 public:
  virtual ~NotifierBackend() = default;
  virtual bool available() = 0;
  virtual Result<void> show(const DesktopNotification& notification) = 0;
  // Called on the main thread with the notification the user acted on.
  virtual void set_action_handler(std::function<void(const DesktopNotification&)> handler) = 0;
};

// Starts the program again in place of this process.
class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  // Answers only when the restart failed.
  virtual Result<void> restart() = 0;
};

// Re-executes /proc/self/exe with the arguments this process was started with.
std::shared_ptr<ProcessControl> make_reexec_process_control();

}  // namespace velmora::fw
