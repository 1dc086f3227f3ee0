// The native entry of every page call: sender check, message reading, access
// decision, routing.
#include <openssl/crypto.h>

#include "velmora/framework/access_table.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/url.h"

namespace velmora::fw {

namespace {

// Compares scheme, host and port, ignoring the path. A URL that does not parse, has no host or
// carries a user name or password does not count as embedded.
bool is_embedded_page(const std::string& page_url, const std::optional<Url>& origin) {
  auto page = parse_url(page_url);
  if (!page || !origin || !page->has_host || !origin->has_host) return false;
  return page->scheme == origin->scheme && page->host == origin->host && page->port == origin->port &&
         page->username.empty() && page->password.empty();
}

}  // namespace

bool is_embedded_page(const std::string& page_url, const std::string& local_origin) {
  return is_embedded_page(page_url, parse_url(local_origin));
}

namespace {

// CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not reveal a
// matching prefix. Sizes are compared first because it reads a.size() bytes from both sides. Two
// empty keys do not match.
bool same_key(const std::string& a, const std::string& b) {
  return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

class Router : public CommandRouter {
 public:
  // local_origin_ is read from deps_, as the parameter has already been moved from. This relies on
  // deps_ being declared first, since members are initialised in declaration order.
  explicit Router(RouterDeps deps) : deps_(std::move(deps)), local_origin_(parse_url(deps_.local_origin)) {}

  void on_message(AppHandle& app, const std::string& raw_message, const CallerInfo& caller,
                  Resolver resolver) override {
    // With exceptions switched off, malformed text gives a discarded value, which the next check
    // turns into a rejection.
    Json message = Json::parse(raw_message, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return resolver.reject("Invalid command message");

    // Only the top frame's bridge script knows the key; anything else is refused
    // before the message is looked at further.
    auto key = message.find("key");
    if (key == message.end() || !key->is_string() || !same_key(key->get<std::string>(), bridge_key()))
      return resolver.reject("Command refused: the message does not come from the window's bridge");

    auto command = message.find("command");
    if (command == message.end() || !command->is_string()) return resolver.reject("Invalid command message");

    InvokeRequest request;
    request.command = command->get<std::string>();
    auto args = message.find("args");
    // Missing or null arguments leave request.args as InvokeRequest initialises it.
    if (args != message.end() && !args->is_null()) {
      if (!args->is_object())
        return resolver.reject("invalid args for command `" + request.command +
                               "`: the arguments must be a JSON object");
      request.args = std::move(*args);
    }
    // Labels, URL and document come from the native caller information, not from the message, so a
    // page cannot claim to be another window.
    request.window_label = caller.window_label;
    request.webview_label = caller.webview_label;
    request.page_url = caller.page_url;
    request.document = caller.document;
    request.is_local = is_embedded_page(caller.page_url, local_origin_);

    // Without an access table the default verdict stands, and only Allowed gets past the two
    // checks below.
    AccessDecision decision;
    if (deps_.access_table) decision = decide_access(*deps_.access_table, request);
    if (decision.verdict == AccessVerdict::NotFound) return resolver.reject(command_not_found_text(request.command));
    if (decision.verdict != AccessVerdict::Allowed) return resolver.reject(command_not_allowed_text(request.command));

    // A handler that throws still answers the page exactly once.
    Resolver guard = resolver;
    try {
      route(app, request, decision, std::move(resolver));
    } catch (const std::exception& e) {
      guard.reject("Command " + request.command + " failed: " + e.what());
    } catch (...) {
      guard.reject("Command " + request.command + " failed");
    }
  }

 private:
  // A command without a facility goes to the application's handler, the others to the plugin of
  // that name. The access decision has already been made; only its scope_allow travels on, and
  // only to plugins.
  void route(AppHandle& app, const InvokeRequest& request, const AccessDecision& decision, Resolver resolver) {
    const std::string facility = command_facility(request.command);
    if (facility.empty()) {
      if (!deps_.app_command_handler) return resolver.reject(command_not_found_text(request.command));
      return deps_.app_command_handler(app, request, std::move(resolver));
    }
    Plugin* plugin = deps_.find_plugin ? deps_.find_plugin(facility) : nullptr;
    if (!plugin) return resolver.reject(command_not_found_text(request.command));
    // Skips the facility and one separator character: for "event.listen" with facility "event",
    // substr(6) gives "listen".
    const std::string name = request.command.substr(facility.size() + 1);
    plugin->handle(app, name, request, decision.scope_allow, std::move(resolver));
  }

  RouterDeps deps_;
  // Parsed once: every command compares its page's URL with it.
  std::optional<Url> local_origin_;
};

}  // namespace

std::shared_ptr<CommandRouter> make_command_router(RouterDeps deps) {
  return std::make_shared<Router>(std::move(deps));
}

}  // namespace velmora::fw
