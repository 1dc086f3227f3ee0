#pragma once
// The framework's standard facilities. The shell adds them in this order:
// deep links, notifications, HTTP, dialogs, file system, process, window state.
#include <memory>
#include <string>
#include <vector>

#include "velmora/framework/facility_backends.h"
#include "velmora/framework/plugin.h"

namespace velmora::fw {

// Links given on the command line (candidates only; never options) and the schemes accepted.
std::unique_ptr<Plugin> make_deep_link_plugin(const std::vector<std::string>& start_links,
                                              const std::vector<std::string>& schemes);
// Acting on a notification brings `main_window` (a window label) to the front.
// Without a backend, notifications are reported as not permitted.
std::unique_ptr<Plugin> make_notification_plugin(std::string main_window,
                                                 std::shared_ptr<NotifierBackend> backend = nullptr);
std::unique_ptr<Plugin> make_http_plugin(HttpPluginOptions options = {});
// The dialog records every chosen path in the allow list that the file facility
// enforces (the process-wide list when none is given).
std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<SaveDialogBackend> backend = nullptr,
                                           std::shared_ptr<WriteAllowList> allow_list = nullptr);
std::unique_ptr<Plugin> make_fs_plugin(std::shared_ptr<WriteAllowList> allow_list = nullptr);
// Without a control, restart re-executes this program.
std::unique_ptr<Plugin> make_process_plugin(std::shared_ptr<ProcessControl> control = nullptr);
// flags: size 1, position 2, maximized 4, visible 8, decorations 16, fullscreen 32.
std::unique_ptr<Plugin> make_window_state_plugin(unsigned flags);

// The framework's own facilities reachable from pages ("event", "app", "window"),
// registered by the builder beside the plugins above.
std::vector<std::unique_ptr<Plugin>> make_core_facility_plugins();

// The links the process was started with, as the deep-link facility read them
// (an error when it could not read them). Empty when there were none.
Result<std::vector<std::string>> deep_link_start_links(AppHandle& app);

}  // namespace velmora::fw
