// The deep-link facility: the links the process was started with, and the
// announcement of links that reach the running process.
#include <algorithm>
#include <cctype>

#include "velmora/framework/deep_link.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {
// Kept in the managed state so that application code can ask for the start links.
struct DeepLinkStartLinks {
  std::vector<std::string> links;
};

// The unsigned char parameter matters: std::tolower is undefined for the negative values that a
// plain char can hold.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class DeepLinkPlugin : public Plugin {
 public:
  // Filtering happens once, here, so the managed state and "get_current" give out the same list.
  DeepLinkPlugin(const std::vector<std::string>& start_links, const std::vector<std::string>& schemes)
      : links_(filter_deep_links(start_links, schemes)) {}

  std::string name() const override { return "deep-link"; }

  Result<void> init(AppHandle& app) override {
    // Stores a copy of the links under their own type; deep_link_start_links finds nothing until
    // this has run.
    app.state().manage(std::make_shared<DeepLinkStartLinks>(DeepLinkStartLinks{links_}));
    return {};
  }

  void handle(AppHandle&, const std::string& command, const InvokeRequest&, const Json&, Resolver resolver) override {
    if (command == "get_current") {
      // With no start link the page gets null, not an empty list.
      resolver.resolve(links_.empty() ? Json(nullptr) : Json(links_));
      return;
    }
    resolver.reject("Command deep-link." + command + " not found");
  }

 private:
  std::vector<std::string> links_;
};
}  // namespace

std::vector<std::string> filter_deep_links(const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& schemes) {
  std::vector<std::string> out;
  for (const auto& arg : arguments) {
    std::size_t colon = arg.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    std::string scheme = lower(arg.substr(0, colon));
    bool accepted =
        std::any_of(schemes.begin(), schemes.end(), [&](const std::string& s) { return lower(s) == scheme; });
    if (accepted) out.push_back(arg);
  }
  return out;
}

// Sends a single event whose payload is the whole list as a JSON array, not one event per link.
Result<void> deliver_deep_links(AppHandle& app, const std::vector<std::string>& urls) {
  return app.emit(kDeepLinkEvent, Json(urls));
}

std::unique_ptr<Plugin> make_deep_link_plugin(const std::vector<std::string>& start_links,
                                              const std::vector<std::string>& schemes) {
  return std::make_unique<DeepLinkPlugin>(start_links, schemes);
}

// Hands out a copy, so callers cannot change the stored list.
Result<std::vector<std::string>> deep_link_start_links(AppHandle& app) {
  auto state = app.state().get<DeepLinkStartLinks>();
  if (!state) return make_error("the deep-link plugin is not initialised");
  return state->links;
}

}  // namespace velmora::fw
