// Benchmark of the desktop command bridge and the native HTTP facility.
//
//   xvfb-run -a node bench/ipc/run.mjs [path/to/velmora]
//
// Needs a test build of the shell (automation allowed) whose service base URL
// is a loopback address; nothing may listen on that port, because this script
// serves the payload there itself. Measures, inside the real main window:
//   - the round trip of a command without arguments, and with a 1 MiB argument;
//   - the throughput of a 10 MiB body through the HTTP facility;
// and, in a plain web view (MiniBrowser), the web view's own fetch of the same URL.
import { createServer } from "node:http";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { openWebDriverSession, startWebDriver } from "../../scripts/webdriver.mjs";

const binary = resolve(process.argv[2] ?? "build/desktop/src/velmora");
process.env.VELMORA_EXE = binary;
// The GUI tests' harness starts the shell under WebKitWebDriver with a fresh data folder.
const { openShellSession } = await import("../../desktop/tests/gui/harness.mjs");
const apiBase = new URL(process.env.VELMORA_API_BASE_URL ?? "http://127.0.0.1:8787/api/v1");
const PAYLOAD_BYTES = 10 * 1024 * 1024;
const payload = Buffer.alloc(PAYLOAD_BYTES);
for (let i = 0; i < payload.length; i += 1) payload[i] = (i * 131) & 0xff;
const payloadPath = `${apiBase.pathname}/bench/payload`;

if (!existsSync(binary)) {
  console.error(`No shell executable at ${binary}; build it first (make desktop).`);
  process.exit(2);
}

const server = createServer((request, response) => {
  if (request.url === payloadPath) {
    response.writeHead(200, {
      "Content-Type": "application/octet-stream",
      "Content-Length": payload.length,
      "Access-Control-Allow-Origin": "*",
      "Cache-Control": "no-store",
    });
    response.end(payload);
    return;
  }
  if (request.url === "/bench.html") {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end("<!doctype html><title>bench</title>");
    return;
  }
  response.writeHead(404).end();
});
await new Promise((resolve, reject) => {
  server.once("error", reject);
  server.listen(Number(apiBase.port || 80), apiBase.hostname, resolve);
});
const payloadUrl = `${apiBase.origin}${payloadPath}`;

// Runs inside the main window of the shell.
const SHELL_SCRIPT = `
const [payloadUrl, payloadBytes, done] = arguments;
const ipc = window.__VELMORA_IPC__;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const p95 = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length * 0.95)]; };
const decode = (text) => {
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
  const bin = atob(text); const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i += 1) out[i] = bin.charCodeAt(i);
  return out;
};
(async () => {
  // The page clock is coarse (1 ms in WebKit): time batches and divide.
  const perCall = async (calls, args) => {
    const t = performance.now();
    for (let i = 0; i < calls; i += 1) await ipc.invoke("get_native_session", args);
    return (performance.now() - t) / calls;
  };
  await perCall(50, {});
  const empty = [];
  for (let batch = 0; batch < 25; batch += 1) empty.push(await perCall(40, {}));
  const big = { payload: "x".repeat(1024 * 1024) };
  const large = [];
  for (let i = 0; i < 30; i += 1) large.push(await perCall(1, big));
  // The page's transport: one read ahead while the current piece is decoded.
  const http = [];
  for (let run = 0; run < 6; run += 1) {
    const t = performance.now();
    const rid = await ipc.invoke("http.fetch", { method: "GET", url: payloadUrl, headers: [], body: null });
    const head = await ipc.invoke("http.fetch_send", { rid });
    const parts = []; let total = 0;
    let next = ipc.invoke("http.fetch_read_body", { rid: head.rid });
    for (;;) {
      const chunk = await next;
      if (!chunk.done) next = ipc.invoke("http.fetch_read_body", { rid: head.rid });
      if (chunk.data) { const bytes = decode(chunk.data); parts.push(bytes); total += bytes.length; }
      if (chunk.done) break;
    }
    const body = await new Response(new Blob(parts)).arrayBuffer();
    if (body.byteLength !== payloadBytes || total !== payloadBytes) throw new Error("short body " + body.byteLength);
    if (run > 0) http.push(performance.now() - t);
  }
  done({ empty: [median(empty), p95(empty)], large: [median(large), p95(large)], http: median(http) });
})().catch((e) => done({ error: String(e) }));
`;

// Runs in a plain web view.
const PLAIN_SCRIPT = `
const [payloadUrl, payloadBytes, done] = arguments;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
(async () => {
  const times = [];
  for (let run = 0; run < 6; run += 1) {
    const t = performance.now();
    const body = await (await fetch(payloadUrl, { cache: "no-store" })).arrayBuffer();
    if (body.byteLength !== payloadBytes) throw new Error("short body " + body.byteLength);
    if (run > 0) times.push(performance.now() - t);
  }
  done({ fetch: median(times) });
})().catch((e) => done({ error: String(e) }));
`;

const driver = await startWebDriver();
let failed = false;
try {
  const shell = await openShellSession();
  await shell.waitForPage();
  const inShell = await shell.executeAsync(SHELL_SCRIPT, payloadUrl, PAYLOAD_BYTES);
  await shell.close();
  if (inShell.error) throw new Error(`shell: ${inShell.error}`);

  const plain = await openWebDriverSession(driver);
  await plain.setScriptTimeout(300_000);
  await plain.navigate(`${apiBase.origin}/bench.html`);
  const inPlain = await plain.executeAsync(PLAIN_SCRIPT, payloadUrl, PAYLOAD_BYTES);
  await plain.close();
  if (inPlain.error) throw new Error(`plain web view: ${inPlain.error}`);

  const mbps = (ms) => (PAYLOAD_BYTES / 1024 / 1024 / (ms / 1000)).toFixed(1);
  const ratio = inPlain.fetch / inShell.http;
  console.log("command round trip, no arguments   median %s ms   p95 %s ms   (target median < 0.5 ms)",
    inShell.empty[0].toFixed(3), inShell.empty[1].toFixed(3));
  console.log("command round trip, 1 MiB argument median %s ms   p95 %s ms",
    inShell.large[0].toFixed(3), inShell.large[1].toFixed(3));
  console.log("10 MiB body, HTTP facility          %s ms   %s MiB/s", inShell.http.toFixed(1), mbps(inShell.http));
  console.log("10 MiB body, web view's own fetch   %s ms   %s MiB/s", inPlain.fetch.toFixed(1), mbps(inPlain.fetch));
  console.log("facility / own fetch throughput     %sx   (target >= 0.8x)", ratio.toFixed(2));
} catch (error) {
  failed = true;
  console.error(String(error));
} finally {
  driver.stop();
  server.close();
}
process.exit(failed ? 1 : 0);
