// Input: a page message. When it is a JSON object and its first byte is odd,
// the real bridge key is put in, so that the access decision and routing run
// too. Every message must be answered exactly once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "velmora/framework/access_table.h"
#include "velmora/framework/command_bridge.h"

namespace {

using namespace velmora::fw;

// Runs posted and spawned work on the spot, so that such work is finished by the time on_message
// returns and the answer count can be checked right after it. The window calls report success
// without doing anything.
class NullApp : public AppHandle {
 public:
  bool has_window(const std::string&) override { return true; }
  Result<void> create_window(const WindowSpec&) override { return {}; }
  Result<void> show_window(const std::string&) override { return {}; }
  Result<void> hide_window(const std::string&) override { return {}; }
  Result<void> focus_window(const std::string&) override { return {}; }
  Result<void> unminimize_window(const std::string&) override { return {}; }
  Result<void> print_webview(const std::string&) override { return {}; }
  Result<void> emit(const std::string&, const Json&) override { return {}; }
  ListenerId listen(const std::string&, EventHandler) override { return 1; }
  void unlisten(ListenerId) override {}
  Result<AppPaths> paths() override { return AppPaths{}; }
  bool post_to_main(std::function<void()> fn) override {
    fn();
    return true;
  }
  void spawn(std::function<void()> fn) override { fn(); }
  void spawn_blocking(std::function<void()> fn) override { fn(); }
  StateRegistry& state() override { return state_; }

 private:
  StateRegistry state_;
};

// Answers with what reached it, so the arguments and the scope passed by the router both end up in
// the reply.
class EchoPlugin : public Plugin {
 public:
  std::string name() const override { return "fac"; }
  void handle(AppHandle&, const std::string&, const InvokeRequest& request, const Json& scope, Resolver r) override {
    r.resolve(Json{{"args", request.args}, {"scope", scope}});
  }
};

const CommandAccessTable& table() {
  static const CommandAccessTable t = build_access_table(CompiledAccessData{
      true,
      {"own", "fac.do", "fac.x", "remote"},
      {{"own", false, false, nullptr, {"ma*"}, {}, 0},
       {"fac.do", false, false, nullptr, {"main"}, {}, 1},
       {"remote", false, true, "https://svc.example/*", {"account"}, {}, 0}},
      {{1, R"([{"url":"https://svc.example/api/v1/**"}])", "[]"}},
  });
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NullApp app;
  static EchoPlugin plugin;
  static auto router = make_command_router(
      RouterDeps{&table(), "velmora-ui://localhost",
                 [](const std::string& f) -> Plugin* { return f == "fac" ? &plugin : nullptr; },
                 [](AppHandle&, const InvokeRequest& request, Resolver r) { r.resolve(request.args); }});

  std::string raw(reinterpret_cast<const char*>(data), size);
  // An opening brace is byte 123, which is odd, so a message starting with it gets the key; one
  // starting with a space, byte 32, goes in as it is.
  if (size > 0 && (data[0] & 1)) {
    Json message = Json::parse(raw, nullptr, false);
    if (!message.is_discarded() && message.is_object()) {
      message["key"] = bridge_key();
      // The replace mode keeps dump from throwing on text that is not valid UTF-8.
      raw = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }
  int answers = 0;
  // The second byte picks the page and the third the first caller label. A double quote, byte 34,
  // gives the local page; a following c, byte 99, gives account if the input has at least four
  // bytes.
  std::string page = size > 2 && (data[1] & 1) ? "https://svc.example/p" : "velmora-ui://localhost/index.html";
  router->on_message(app, raw, CallerInfo{size > 3 && (data[2] & 1) ? "account" : "main", "main", page},
                     Resolver([&answers](bool, const Json&) { ++answers; }));
  if (answers != 1) __builtin_trap();
  return 0;
}
