#pragma once
// A framework facility offered to pages ("http", "dialog", "fs", ...). Plugins are
// initialised in the order they were added and see commands keyed
// "<name>.<command>" after the access table admitted them.
#include <string>

#include "velmora/framework/app_handle.h"
#include "velmora/framework/invoke.h"

namespace velmora::fw {

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  // Called once, in insertion order, while the application is built.
  virtual Result<void> init(AppHandle& app) { return {}; }
  // Handles "<name>.<command>"; answers through the resolver. A command this
  // plugin does not implement answers "Command <key> not found".
  virtual void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json& scope_allow,
                      Resolver resolver) = 0;
  // Called once, on the main thread, when the first page of the process has
  // begun to load (its document arrived). What a facility prepares here is
  // ready before the page's first command without holding up the window.
  virtual void on_first_page(AppHandle& app) {}
  // Called once when the event loop has ended, before the process exits.
  virtual void on_exit(AppHandle& app) {}
};

}  // namespace velmora::fw
