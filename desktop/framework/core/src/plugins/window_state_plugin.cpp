// The window-state facility: restores a window's remembered geometry when it is
// created and writes ".window-state.json" when the event loop ends.
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "velmora/framework/command_args.h"
#include "velmora/framework/private_files.h"
#include "velmora/framework/standard_plugins.h"
#include "velmora/framework/window_state.h"

namespace velmora::fw {

namespace {
// The window state is small; anything larger is not ours.
constexpr std::size_t kMaxStateFileBytes = 1 << 20;

// Keeps two maps. saved_ holds what init read and is what restoring uses; current_ starts as its
// copy, takes the updates and is what gets written. Restoring therefore goes back to the geometry
// of the earlier run even after updates or a save in this one. mutex_ guards the path, both maps
// and the restorer.
class WindowStatePlugin : public WindowStateStore {
 public:
  // Unknown bits are dropped here, so flags() reports known ones alone.
  explicit WindowStatePlugin(unsigned flags) : flags_(flags & kStateAll) {}

  std::string name() const override { return "window-state"; }
  unsigned flags() const override { return flags_; }

  Result<void> init(AppHandle& app) override {
    auto paths = app.paths();
    if (!paths) return {};  // nothing remembered, nothing written; the windows still open
    std::lock_guard lock(mutex_);
    // Set even when the file cannot be read, so a first run can still write one. An empty path
    // means that no data folder was found.
    file_ = std::filesystem::path(paths->data_dir) / kWindowStateFileName;
    if (auto text = read_private_file(file_.string(), kMaxStateFileBytes)) {
      saved_ = parse_window_state_file(*text);
      // Starting from the saved map keeps the entries of windows that are not opened in this run
      // when the file is rewritten.
      current_ = saved_;
    }
    return {};
  }

  std::optional<WindowState> saved_state(const std::string& label) override {
    std::lock_guard lock(mutex_);
    auto it = saved_.find(label);
    if (it == saved_.end()) return std::nullopt;
    return it->second;
  }

  void update_state(const std::string& label, const WindowState& state) override {
    std::lock_guard lock(mutex_);
    current_[label] = state;
  }

  // Holds the lock through the write, so no update or second save comes in between. The mutex is
  // not recursive: callers must not hold it.
  Result<void> save() override {
    std::lock_guard lock(mutex_);
    if (file_.empty()) return make_error("the application data folder is unknown");
    if (!ensure_private_dir(file_.parent_path().string()))
      return make_error("cannot create the folder " + file_.parent_path().string());
    if (auto failure = write_file_replacing(file_.string(), serialize_window_state_file(current_)))
      return make_error(*failure);
    return {};
  }

  void set_restorer(std::function<void(const std::string&, const WindowState&, unsigned)> fn) override {
    std::lock_guard lock(mutex_);
    restorer_ = std::move(fn);
  }

  void handle(AppHandle&, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    if (command == "filename") {
      resolver.resolve(kWindowStateFileName);
    } else if (command == "save_window_state") {
      auto saved = save();
      if (saved) resolver.resolve(nullptr);
      else resolver.reject(saved.error());
    } else if (command == "restore_state") {
      auto label = string_arg(request, "label");
      if (!label) return resolver.reject(label.error());
      unsigned flags = flags_;
      // Missing flags, or flags that are not an unsigned number such as -1 or a string, fall back
      // to the plugin's own without an error.
      if (const Json* f = optional_arg(request, "flags"); f && f->is_number_unsigned()) {
        flags = f->get<unsigned>() & kStateAll;
      }
      std::function<void(const std::string&, const WindowState&, unsigned)> restorer;
      std::optional<WindowState> state;
      {
        // Copies are taken under the lock and the restorer is called after its release, because a
        // restorer that calls update_state would otherwise deadlock.
        std::lock_guard lock(mutex_);
        restorer = restorer_;
        if (auto it = saved_.find(*label); it != saved_.end()) state = it->second;
      }
      // A label with no saved state, or no restorer set, still counts as success.
      if (restorer && state) restorer(*label, *state, flags);
      resolver.resolve(nullptr);
    } else {
      resolver.reject("Command window-state." + command + " not found");
    }
  }

  void on_exit(AppHandle&) override {
    bool known;
    {
      // This scope must close before save(), which takes the same mutex.
      std::lock_guard lock(mutex_);
      known = !file_.empty();
    }
    // Without a data folder there is nothing to write, so the exit stays silent instead of
    // printing save's error.
    if (!known) return;
    // A failure to remember the geometry must not fail the exit, but it is said.
    if (auto saved = save(); !saved)
      std::fprintf(stderr, "VELMORA: the window size was not saved: %s\n", saved.error().c_str());
  }

 private:
  const unsigned flags_;
  std::mutex mutex_;
  std::filesystem::path file_;
  WindowStateMap saved_;
  WindowStateMap current_;
  std::function<void(const std::string&, const WindowState&, unsigned)> restorer_;
};
}  // namespace

std::unique_ptr<Plugin> make_window_state_plugin(unsigned flags) { return std::make_unique<WindowStatePlugin>(flags); }

}  // namespace velmora::fw
