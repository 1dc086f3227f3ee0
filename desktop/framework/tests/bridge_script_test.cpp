// The page-side bridge script, run under Node with a stand-in for WebKit's
// message handler: what it sends, how it settles, how events reach listeners.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/node_runner.h"
#include "support/temp_dir.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/json.h"

namespace {

using velmora::fw::Json;

// Runs the bridge script in Node against a fake WebKit message handler and checks the messages it
// posts, how replies settle its promises and which events reach a listener. The harness installs
// the handler, requires the script, drives invoke, listen and __emit one after the other, and
// prints a single JSON object for the first test to parse. The handler picks its reply by command
// name and keeps each message in the order it came. The second test needs no Node, as it searches
// the generated text itself.
constexpr const char* kScriptHarness = R"js(
const results = {};
globalThis.window = globalThis;
const sent = [];
window.webkit = { messageHandlers: { velmoraIpc: { postMessage(text) {
  const m = JSON.parse(text);
  sent.push(m);
  if (m.command === "event.listen") return Promise.resolve(JSON.stringify({ ok: true, value: sent.length }));
  if (m.command === "fails") return Promise.resolve(JSON.stringify({ ok: false, error: "The email app could not be opened" }));
  if (m.command === "object-reply") return Promise.resolve({ ok: true, value: { a: 1 } });
  if (m.command === "broken") return Promise.reject(new Error("handler gone"));
  return Promise.resolve(JSON.stringify({ ok: true, value: null }));
} } } };
require(process.argv[2]);
require(process.argv[2]);  // a second injection must not replace the first bridge
const ipc = window.__VELMORA_IPC__;
(async () => {
  results.label = ipc.metadata.currentWindow.label;
  results.frozen = Object.isFrozen(ipc);
  window.__VELMORA_IPC__ = null;
  results.replaced = window.__VELMORA_IPC__ !== ipc;
  results.resolved = await ipc.invoke("print_finance_document");
  results.objectReply = await ipc.invoke("object-reply", { x: 1 });
  results.rejected = await ipc.invoke("fails").catch((e) => ({ error: e, type: typeof e }));
  results.broken = await ipc.invoke("broken").catch((e) => e);
  const cyclic = {}; cyclic.self = cyclic;
  results.unserialisable = await ipc.invoke("x", cyclic).then(() => "resolved", (e) => typeof e);
  const heard = [];
  const unlisten = await ipc.listen("velmora-native-session-changed", (payload, name) => heard.push([payload, name]));
  ipc.__emit("velmora-native-session-changed", '{"authenticated":true}');
  ipc.__emit("other", '{"authenticated":false}');
  ipc.__emit("velmora-native-session-changed", "not json");
  unlisten();
  ipc.__emit("velmora-native-session-changed", '{"authenticated":false}');
  results.heard = heard;
  results.badHandler = await ipc.listen("x", "nope").catch((e) => e);
  results.sent = sent;
  console.log(JSON.stringify(results));
})();
)js";

TEST(BridgeScript, InvokesListensAndSettlesUnderNode) {
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  velmora::testing::TempDir dir;
  // A quote, the end of a script element, the start of an HTML comment and a line separator:
  // characters that could break the script if the label were pasted in raw. It has to come back
  // unchanged.
  const std::string label = "main\"</script><!--\u2028";
  const std::string script_path = dir.str() + "/bridge.js";
  const std::string harness_path = dir.str() + "/harness.js";
  std::ofstream(script_path) << velmora::fw::bridge_init_script(velmora::fw::bridge_key(), label);
  std::ofstream(harness_path) << kScriptHarness;

  std::string out = velmora::testing::run_node(harness_path, script_path);
  Json results = Json::parse(out, nullptr, false);
  ASSERT_FALSE(results.is_discarded()) << out;

  EXPECT_EQ(results["label"], label);
  EXPECT_TRUE(results["frozen"].get<bool>());
  // The harness runs in sloppy mode, where a write to a read-only property is dropped silently; in
  // strict mode the same line would throw.
  EXPECT_FALSE(results["replaced"].get<bool>());
  EXPECT_EQ(results["resolved"], nullptr);
  // The handler answered this command with an object and not with JSON text; the bridge takes both
  // forms.
  EXPECT_EQ(results["objectReply"], (Json{{"a", 1}}));
  EXPECT_EQ(results["rejected"], (Json{{"error", "The email app could not be opened"}, {"type", "string"}}));
  // Here the handler's own promise rejected with an Error, and the page gets just its message.
  EXPECT_EQ(results["broken"], "handler gone");
  // A cyclic object cannot be turned into JSON. The caller must still get a rejected promise: a
  // throw straight out of invoke would end the harness before it printed anything.
  EXPECT_EQ(results["unserialisable"], "string");
  // Of four emits only the first is heard: the second has another name, the third is not JSON, and
  // the fourth comes after unlisten.
  EXPECT_EQ(results["heard"], Json::parse(R"([[{"authenticated":true},"velmora-native-session-changed"]])"));
  EXPECT_EQ(results["badHandler"], "listen needs a handler function");

  const Json& sent = results["sent"];
  ASSERT_GE(sent.size(), 1u);
  for (const auto& m : sent) EXPECT_EQ(m["key"], velmora::fw::bridge_key());
  // Calling invoke without arguments sends an empty object, so the native side still finds `args`.
  EXPECT_EQ(sent[0]["command"], "print_finance_document");
  EXPECT_EQ(sent[0]["args"], Json::object());
  EXPECT_EQ(sent[1]["args"], (Json{{"x", 1}}));
  // The listen call with a bad handler came later, yet unlisten is still the last message: that
  // call was rejected without posting anything.
  EXPECT_EQ(sent.back()["command"], "event.unlisten");
  EXPECT_EQ(sent.back()["args"]["event"], "velmora-native-session-changed");
}

TEST(BridgeScript, KeepsTheKeyOutOfGlobalsAndEscapesTheLabel) {
  std::string script = velmora::fw::bridge_init_script("0123abcd", "a</script>");
  EXPECT_NE(script.find("\"0123abcd\""), std::string::npos);
  // An HTML parser ends a script element at this text even inside a string literal, so the label's
  // copy must be escaped.
  EXPECT_EQ(script.find("</script>"), std::string::npos);
  EXPECT_EQ(script.find("window.__VELMORA_KEY"), std::string::npos);
  EXPECT_NE(script.find("\"velmoraIpc\""), std::string::npos);
}

}  // namespace
