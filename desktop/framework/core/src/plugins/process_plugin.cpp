// The page's process facility: restarting the program.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

// Restarts by executing the program's own image again. The process id stays the same, and on
// success no destructors or exit handlers of the old image run.
class ReexecProcessControl : public ProcessControl {
 public:
  Result<void> restart() override {
    // The same arguments as this run, read back from the kernel.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    // The arguments are separated by NUL bytes. "app\0--x\0" gives "app" from 0 to 3, then "--x"
    // from 4 to 7, and start 8 ends the loop. An empty argument is kept as an empty string.
    for (size_t start = 0; start < raw.size();) {
      size_t end = raw.find('\0', start);
      if (end == std::string::npos) end = raw.size();
      args.push_back(raw.substr(start, end - start));
      start = end + 1;
    }
    // An unreadable file leaves raw empty and ends here too.
    if (args.empty()) return make_error("The application could not be restarted: its arguments are unknown");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until execv has read
    // them.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // execv discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    ::execv("/proc/self/exe", argv.data());
    // Reached just when execv failed, since it does not return on success.
    return make_error(std::string("The application could not be restarted: ") + std::strerror(errno));
  }
};

class ProcessPlugin : public Plugin {
 public:
  explicit ProcessPlugin(std::shared_ptr<ProcessControl> control) : control_(std::move(control)) {}

  std::string name() const override { return "process"; }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest&, const Json&,
              Resolver resolver) override {
    if (command != "restart") return resolver.reject("Command process." + command + " not found");
    auto control = control_;
    // On success this process is replaced and the call never answers.
    bool posted = app.post_to_main([control, resolver]() mutable {
      auto restarted = control->restart();
      // The resolve branch serves a ProcessControl whose restart returns without replacing the
      // process.
      if (!restarted) resolver.reject(restarted.error());
      else resolver.resolve(nullptr);
    });
    if (!posted) resolver.reject("The application could not be restarted: the event loop has ended");
  }

 private:
  std::shared_ptr<ProcessControl> control_;
};

}  // namespace

std::shared_ptr<ProcessControl> make_reexec_process_control() { return std::make_shared<ReexecProcessControl>(); }

std::unique_ptr<Plugin> make_process_plugin(std::shared_ptr<ProcessControl> control) {
  // A null control gets the re-exec one, so the plugin can call control_ without a check.
  if (!control) control = make_reexec_process_control();
  return std::make_unique<ProcessPlugin>(std::move(control));
}

}  // namespace velmora::fw
