#pragma once
// One command call from a page, and the one-shot answer to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "velmora/framework/json.h"

namespace velmora::fw {

// Command keys: the application's own commands by their bare name
// ("sign_in_windows"); framework and plugin commands as "<facility>.<command>"
// ("window.show", "http.fetch", "event.listen").
struct InvokeRequest {
  std::string command;
  Json args = Json::object();  // always a JSON object
  std::string window_label;    // label of the calling window
  std::string webview_label;   // label of the calling web view
  std::string page_url;        // main-frame URL of the calling web view
  bool is_local = false;       // the page is one of the embedded pages (exact origin match)
  std::uint64_t document = 0;  // which page load of the web view made the call
};

// Settles a call exactly once; later calls are ignored. Safe to use from any
// thread: the adapter marshals the answer back to the web view's thread.
class Resolver {
 public:
  using Sink = std::function<void(bool ok, Json value_or_error)>;
  explicit Resolver(Sink sink);

  void resolve(Json value);
  void reject(std::string message);
  bool settled() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace velmora::fw
