/*
 * Lets a test run a plugin command without a router. start_call() builds a local request, passes
 * it to the plugin's handle() and returns a PendingCall; call() does the same and waits. The
 * answer travels through a promise shared with the resolver, so it may arrive during handle() or
 * later from another thread.
 */
#pragma once
// Calls one facility command directly (as the router would after admitting it)
// and waits for its answer.
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "velmora/framework/plugin.h"

namespace velmora::testing {

struct CallAnswer {
  bool ok = false;
  fw::Json value;  // the answer, or the error text as a JSON string
  // Empty for a successful answer and for an error that is not text.
  std::string error() const { return ok || !value.is_string() ? std::string() : value.get<std::string>(); }
};

class PendingCall {
 public:
  explicit PendingCall(std::future<CallAnswer> f) : future_(std::move(f)) {}
  bool ready(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    return future_.wait_for(wait) == std::future_status::ready;
  }
  // Collects the answer once, since future::get() empties the future. A timeout fails the test and
  // returns a CallAnswer with ok false, so a stuck command does not hang the run.
  CallAnswer get(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    if (future_.wait_for(timeout) != std::future_status::ready) {
      ADD_FAILURE() << "command did not answer in time";
      return {};
    }
    return future_.get();
  }

 private:
  std::future<CallAnswer> future_;
};

inline PendingCall start_call(fw::Plugin& plugin, fw::AppHandle& app, const std::string& command, fw::Json args,
                              const fw::Json& scope_allow = nullptr, const std::string& window = "main",
                              std::uint64_t document = 0) {
  // A promise cannot be copied; sharing it lets the callback be copied and keeps it alive after
  // start_call() returns. A second answer would make set_value() throw.
  auto promise = std::make_shared<std::promise<CallAnswer>>();
  PendingCall pending(promise->get_future());
  fw::InvokeRequest request;
  request.command = plugin.name() + "." + command;
  request.args = std::move(args);
  request.window_label = window;
  request.webview_label = window;
  request.is_local = true;
  request.document = document;
  plugin.handle(app, command, request, scope_allow, fw::Resolver([promise](bool ok, fw::Json v) {
                  promise->set_value(CallAnswer{ok, std::move(v)});
                }));
  return pending;
}

inline CallAnswer call(fw::Plugin& plugin, fw::AppHandle& app, const std::string& command,
                       fw::Json args = fw::Json::object(), const fw::Json& scope_allow = nullptr) {
  return start_call(plugin, app, command, std::move(args), scope_allow).get();
}

}  // namespace velmora::testing
