// The bridge script's way to body addresses, run under Node with stand-ins for
// the engine's fetch and for the carrier of the shell's web-process extension:
// which path a body takes, and how each outcome reaches the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/node_runner.h"
#include "support/temp_dir.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/json.h"

namespace {

using velmora::fw::Json;

constexpr const char* kHarness = R"js(
globalThis.window = globalThis;
window.location = { protocol: "velmora-ui:", host: "localhost" };
window.webkit = { messageHandlers: { velmoraIpc: { postMessage: async () => "{\"ok\":true,\"value\":null}" } } };
const fetched = [];
window.fetch = async (url, init) => {
  fetched.push({ url, method: init.method, key: init.headers["X-Velmora-Bridge"], body: init.body ? init.body.constructor.name : null });
  return new Response("streamed", { status: 200 });
};
const carried = [];
const outcomes = { ["a".repeat(32)]: "ok", ["b".repeat(32)]: "refused", ["c".repeat(32)]: "failed" };
window.__VELMORA_BODY_CARRIER__ = {
  take(id, key, callback) {
    carried.push({ way: "take", id, key });
    const outcome = outcomes[id];
    setTimeout(() => callback(outcome, outcome === "ok" ? new Uint8Array([1, 2, 3]).buffer : outcome === "failed" ? "No memory" : undefined));
  },
  send(id, key, bytes, callback) {
    carried.push({ way: "send", id, key, type: bytes.constructor.name, bytes: [...new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength)] });
    setTimeout(() => callback(outcomes[id]));
  },
};
require(process.argv[2]);
const ipc = window.__VELMORA_IPC__;
const address = (c) => "/__velmora/body/" + c.repeat(32);
const settle = async (p) => {
  try {
    const r = await p;
    return { status: r.status, url: r.url, cache: r.headers.get("cache-control"), bytes: [...new Uint8Array(await r.arrayBuffer())] };
  } catch (e) {
    return { error: e instanceof TypeError ? "TypeError: " + e.message : String(e) };
  }
};
(async () => {
  const results = { hidden: !("__VELMORA_BODY_CARRIER__" in window) };
  results.taken = await settle(ipc.body(address("a"), { whole: true }));
  results.refused = await settle(ipc.body(address("b"), { whole: true }));
  results.failed = await settle(ipc.body(address("c"), { whole: true }));
  results.sent = await settle(ipc.body(address("a"), { whole: true, body: new Uint16Array([0x0201, 0x0403]) }));
  results.sendRefused = await settle(ipc.body(address("b"), { whole: true, body: new ArrayBuffer(2) }));
  results.streamed = await settle(ipc.body(address("a")));
  results.blobStreamed = await settle(ipc.body(address("a"), { whole: true, body: new Blob(["x"]) }));
  results.notAnAddress = await settle(ipc.body("/__velmora/body/../x", { whole: true }));
  results.carried = carried;
  results.fetched = fetched;
  console.log(JSON.stringify(results));
})();
)js";

TEST(BridgeBodyCarrier, WholeBodiesOfBytesGoThroughTheCarrierAndEverythingElseThroughTheAddress) {
  // A non-zero status from the shell means node could not be run, so the test is skipped and not
  // failed.
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  velmora::testing::TempDir dir;
  const std::string script_path = dir.str() + "/bridge.js";
  const std::string harness_path = dir.str() + "/harness.js";
  const std::string& key = velmora::fw::bridge_key();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before Node reads it.
  std::ofstream(script_path) << velmora::fw::bridge_init_script(key, "main", "velmora-ui://localhost");
  std::ofstream(harness_path) << kHarness;

  std::string out = velmora::testing::run_node(harness_path, script_path);
  // With exceptions turned off, bad output becomes a discarded value, and the assertion can then
  // show what Node printed.
  Json r = Json::parse(out, nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << out;

  // The `in` operator also finds properties set to undefined, so the script must have deleted the
  // carrier, not just cleared it.
  EXPECT_TRUE(r["hidden"].get<bool>()) << "page scripts must not reach the carrier";
  // The carrier hands back only an outcome and a buffer, so the script supplies the status and the
  // cache header. A Response built by hand has an empty url.
  EXPECT_EQ(r["taken"], (Json{{"status", 200}, {"url", ""}, {"cache", "no-store"}, {"bytes", {1, 2, 3}}}));
  // A refusal is an ordinary response with status 404; only a failure rejects, with a TypeError as
  // fetch itself does.
  EXPECT_EQ(r["refused"]["status"], 404);
  EXPECT_EQ(r["failed"], (Json{{"error", "TypeError: No memory"}}));
  // A successful send brings no bytes back, hence 204 and not 200.
  EXPECT_EQ(r["sent"]["status"], 204);
  EXPECT_EQ(r["sendRefused"]["status"], 404);
  // Same address as the first request but without `whole`, which alone moves it from the carrier
  // to fetch.
  EXPECT_EQ(r["streamed"]["bytes"].size(), 8u);  // "streamed", from the address
  EXPECT_EQ(r["blobStreamed"]["status"], 200);
  // The reason is a plain string: an Error would have come through String(e) with its "Error: "
  // prefix.
  EXPECT_EQ(r["notAnAddress"], (Json{{"error", "Not a body address"}}));

  const Json& carried = r["carried"];
  ASSERT_EQ(carried.size(), 5u) << carried;
  for (const auto& c : carried) EXPECT_EQ(c["key"], key);
  EXPECT_EQ(carried[0]["id"], std::string(32, 'a'));
  // A view of another element type goes over as its bytes.
  EXPECT_EQ(carried[3], (Json{{"way", "send"},
                              {"id", std::string(32, 'a')},
                              {"key", key},
                              {"type", "Uint8Array"},
                              {"bytes", {1, 2, 3, 4}}}));

  const Json& fetched = r["fetched"];
  ASSERT_EQ(fetched.size(), 2u) << fetched;
  // The script puts the origin it was given in front of the path, and sends the key as a header.
  EXPECT_EQ(fetched[0],
            (Json{{"url", "velmora-ui://localhost" + std::string("/__velmora/body/") + std::string(32, 'a')},
                  {"method", "GET"},
                  {"key", key},
                  {"body", nullptr}}));
  // Having a body is what turns the request into a POST.
  EXPECT_EQ(fetched[1]["method"], "POST");
  EXPECT_EQ(fetched[1]["body"], "Blob");
}

}  // namespace
