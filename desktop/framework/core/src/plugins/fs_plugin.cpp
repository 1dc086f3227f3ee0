// The page's file facility: writing files, only at paths that this process's
// save dialog returned (the page has no business writing anywhere else).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "velmora/framework/byte_base64.h"
#include "velmora/framework/command_args.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

// One write call may take only part of the data: if 4 of 10 bytes are accepted, the prefix is
// dropped and the loop goes on with the other 6. A call interrupted by a signal is repeated. Empty
// input succeeds without a system call.
Result<void> write_all(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_error("Unable to write " + path + ": " + std::strerror(errno));
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

class FsPlugin : public Plugin {
 public:
  explicit FsPlugin(std::shared_ptr<WriteAllowList> allow_list) : allow_list_(std::move(allow_list)) {}
  ~FsPlugin() override { close_all(); }

  std::string name() const override { return "fs"; }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    if (command == "write_file") {
      auto path = string_arg(request, "path");
      if (!path) return resolver.reject(path.error());
      auto bytes = data_arg(request);
      if (!bytes) return resolver.reject(bytes.error());
      auto append = flag_arg(request, "append");
      if (!append) return resolver.reject(append.error());
      // Checked only after every argument has parsed, and before open, because opening already
      // creates or empties the file.
      if (!allow_list_->allowed(*path)) return resolver.reject(refused(*path));
      int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (*append ? O_APPEND : O_TRUNC), 0666);
      if (fd < 0) return resolver.reject("Unable to open " + *path + ": " + std::strerror(errno));
      auto written = write_all(fd, *bytes, *path);
      // Close comes first in the condition so the descriptor is released even after a failed
      // write. Its own error, which can report a delayed write failure, is used only when no
      // earlier one exists.
      if (::close(fd) != 0 && written) written = make_error("Unable to write " + *path + ": " + std::strerror(errno));
      if (!written) return resolver.reject(written.error());
      return resolver.resolve(nullptr);
    }
    if (command == "open") {
      auto path = string_arg(request, "path");
      if (!path) return resolver.reject(path.error());
      const Json* given = optional_arg(request, "options");
      const Json options = given && given->is_object() ? *given : Json::object();
      // A missing option, or one that is not a boolean, counts as false instead of being refused.
      auto flag = [&](const char* name) {
        return options.contains(name) && options[name].is_boolean() && options[name].get<bool>();
      };
      if (!allow_list_->allowed(*path)) return resolver.reject(refused(*path));
      // With neither option, existing content stays and writing begins at offset 0, over the old
      // bytes. "append" moves each write to the end, and "truncate" empties the file at once.
      int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (flag("append") ? O_APPEND : 0) | (flag("truncate") ? O_TRUNC : 0);
      int fd = ::open(path->c_str(), flags, 0666);
      if (fd < 0) return resolver.reject("Unable to open " + *path + ": " + std::strerror(errno));
      // Taken after open, so a slow file system does not hold up other commands here. Ids start at
      // 1 and only grow, so an old id never comes to mean another file.
      std::lock_guard lock(mutex_);
      std::uint64_t rid = next_rid_++;
      files_[rid] = {fd, *path};
      return resolver.resolve(rid);
    }
    if (command == "write") {
      auto rid = resource_id_arg(request);
      if (!rid) return resolver.reject(rid.error());
      auto bytes = data_arg(request);
      if (!bytes) return resolver.reject(bytes.error());
      // Held through the whole write: close_all cannot close the descriptor midway, and two writes
      // cannot interleave. The price is that writes to different files wait for each other.
      std::lock_guard lock(mutex_);
      auto it = files_.find(*rid);
      if (it == files_.end()) return resolver.reject("Unknown file id " + std::to_string(*rid));
      auto written = write_all(it->second.fd, *bytes, it->second.path);
      if (!written) return resolver.reject(written.error());
      // The count is of decoded bytes, not of the text sent: "aGk=" has 4 characters and answers
      // 2.
      return resolver.resolve(bytes->size());
    }
    resolver.reject("Command " + request.command + " not found");
  }

  void on_exit(AppHandle&) override { close_all(); }

 private:
  struct OpenFile {
    int fd;
    std::string path;
  };

  static std::string refused(const std::string& path) {
    return "Writing is allowed only to a file chosen in the save dialog: " + path;
  }

  // The bytes to write, sent as base64 text.
  static Result<std::string> data_arg(const InvokeRequest& request) {
    auto text = string_arg(request, "data");
    if (!text) return make_error(text.error());
    auto bytes = base64_decode(*text);
    if (!bytes) return make_error(invalid_args_text(request.command, "data", "expected base64 text"));
    return std::move(*bytes);
  }

  // Runs from both on_exit and the destructor. Clearing the map makes the second run find nothing,
  // so no descriptor is closed twice.
  void close_all() {
    std::lock_guard lock(mutex_);
    for (auto& [rid, file] : files_) ::close(file.fd);
    files_.clear();
  }

  std::shared_ptr<WriteAllowList> allow_list_;
  std::mutex mutex_;
  std::uint64_t next_rid_ = 1;
  std::map<std::uint64_t, OpenFile> files_;
};

}  // namespace

// The list must be the one the save dialog adds to, or every chosen path is refused here.
// make_dialog_plugin has the same fallback for null.
std::unique_ptr<Plugin> make_fs_plugin(std::shared_ptr<WriteAllowList> allow_list) {
  if (!allow_list) allow_list = process_write_allow_list();
  return std::make_unique<FsPlugin>(std::move(allow_list));
}

}  // namespace velmora::fw
