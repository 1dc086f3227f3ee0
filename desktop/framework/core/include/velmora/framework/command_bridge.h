#pragma once
// The page-side bridge and the native entry of every page call.
//
// Page side: a script injected at document start into the top frame of every
// window defines `window.__VELMORA_IPC__` with
//   invoke(command, args) -> Promise (resolves with the JSON answer, rejects with a string)
//   listen(event, handler) -> Promise<unlisten function>
//   metadata.currentWindow.label
// and holds the per-process bridge key in a closure. It posts JSON messages
// {"key": …, "command": …, "args": {…}} to the WebKit script message handler
// named kBridgeHandlerName and receives {"ok": bool, "value"|"error": …} back.
// Native code delivers events by calling
//   window.__VELMORA_IPC__.__emit(eventName, payloadJsonText)
// with both values passed as arguments, never spliced into script source.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "velmora/framework/app_handle.h"
#include "velmora/framework/invoke.h"
#include "velmora/framework/plugin.h"

namespace velmora::fw {

inline constexpr const char* kBridgeHandlerName = "velmoraIpc";

// Per-process random key (hex), created once.
const std::string& bridge_key();

// Script source of the page-side bridge for one window. `local_origin` is the
// embedded pages' origin, where body addresses live; empty turns them off.
std::string bridge_init_script(const std::string& key, const std::string& window_label,
                               const std::string& local_origin = "");

// What the adapter knows about the caller of one message.
struct CallerInfo {
  std::string window_label;
  std::string webview_label;
  std::string page_url;        // main-frame URI of the calling web view
  std::uint64_t document = 0;  // counts the web view's page loads
};

// Entry of every page call: checks the bridge key, reads the message, decides
// access with the access table, then routes to the plugin ("<facility>.<command>")
// or the application's command handler (bare names). Answers exactly once.
class CommandRouter {
 public:
  virtual ~CommandRouter() = default;
  virtual void on_message(AppHandle& app, const std::string& raw_message, const CallerInfo& caller,
                          Resolver resolver) = 0;
};

struct CommandAccessTable;  // the compiled-in access decisions (access_table.h)

// The application's own command handler (bare command names).
using AppCommandHandler = std::function<void(AppHandle&, const InvokeRequest&, Resolver)>;

struct RouterDeps {
  // Null refuses every call.
  const CommandAccessTable* access_table = nullptr;
  // Origin of the embedded pages ("velmora-ui://localhost"). A page counts as
  // local only when its main-frame URL has exactly this scheme, host and port.
  std::string local_origin;
  // Facility name ("http", "window", ...) to its plugin, or null.
  std::function<Plugin*(const std::string& facility)> find_plugin;
  AppCommandHandler app_command_handler;
};

std::shared_ptr<CommandRouter> make_command_router(RouterDeps deps);

// Whether page_url is one of the embedded pages: same scheme, host and port as
// local_origin, and no user info. No prefix or look-alike host passes.
bool is_embedded_page(const std::string& page_url, const std::string& local_origin);

}  // namespace velmora::fw
